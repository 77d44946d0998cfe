// Memo1, the coordinate list, on CodeMirror: lines split at '\n' only, so that every other unit of
// the text (a CR, a NUL, a lone surrogate) stays a character of its line; a typed full stop becomes
// a comma; each edit is handed on as the lines it replaced; the failing line carries a red mark that
// an edit of that line takes away.
import { EditorState, StateEffect, StateField, RangeSet } from '@codemirror/state';
import { EditorView, Decoration, keymap } from '@codemirror/view';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';

const markLine = StateEffect.define();
const failingMark = Decoration.line({ class: 'failingLine' });

// The mark of the failing line, as a line decoration: edits of other lines move it, an edit that
// touches its line takes it away.
const failingLine = StateField.define({
  create: () => RangeSet.empty,
  update(marks, tr) {
    for (const effect of tr.effects) {
      if (effect.is(markLine)) {
        if (effect.value === null) return RangeSet.empty;
        return RangeSet.of([failingMark.range(tr.state.doc.line(effect.value + 1).from)]);
      }
    }
    if (!tr.docChanged || marks.size === 0) return marks;
    let touched = false;
    const { from } = marks.iter();
    const line = tr.startState.doc.lineAt(from);
    tr.changes.iterChangedRanges((fromA, toA) => {
      if (fromA <= line.to && toA >= line.from) touched = true;
    });
    return touched ? RangeSet.empty : marks.map(tr.changes);
  },
  provide: (field) => EditorView.decorations.from(field),
});

// The lines of the list as the core counts them: a last empty line, after a break at the very end,
// is no line.
export function coreLineCount(doc) {
  return doc.lines - (doc.line(doc.lines).length === 0 ? 1 : 0);
}

// An edit as the core's list takes it: lines [first, first + removed) of the old text have become the
// `added` lines of the new one.
export function lineEditOf(tr) {
  const before = tr.startState.doc;
  const after = tr.state.doc;
  let first = Infinity;
  let lastBefore = -1;
  let lastAfter = -1;
  tr.changes.iterChangedRanges((fromA, toA, fromB, toB) => {
    first = Math.min(first, before.lineAt(fromA).number - 1);
    lastBefore = Math.max(lastBefore, before.lineAt(toA).number - 1);
    lastAfter = Math.max(lastAfter, after.lineAt(toB).number - 1);
  });
  const endBefore = Math.min(lastBefore + 1, coreLineCount(before));
  const endAfter = Math.min(lastAfter + 1, coreLineCount(after));
  const added = [];
  for (let n = first; n < endAfter; ++n) added.push(after.line(n + 1).text);
  return { first, removed: Math.max(0, endBefore - first), added };
}

// A paste or a drop: each CR LF, lone CR and lone LF becomes one line break, as in the window.
const pastedLineBreaks = EditorState.transactionFilter.of((tr) => {
  if (!tr.docChanged || !(tr.isUserEvent('input.paste') || tr.isUserEvent('input.drop'))) return tr;
  const changes = [];
  let cut = false;
  tr.changes.iterChanges((fromA, toA, _fromB, _toB, inserted) => {
    const text = inserted.toString();
    const normal = text.replace(/\r\n?/g, '\n');
    if (normal !== text) cut = true;
    changes.push({ from: fromA, to: toA, insert: normal });
  });
  if (!cut) return tr;
  return { changes, userEvent: 'input.paste', scrollIntoView: true };
});

// Typing a full stop puts a comma; a paste keeps its full stops.
const fullStopAsComma = EditorView.inputHandler.of((view, from, to, text) => {
  if (text !== '.') return false;
  view.dispatch(view.state.update({
    changes: { from, to, insert: ',' },
    selection: { anchor: from + 1 },
    userEvent: 'input.type',
    scrollIntoView: true,
  }));
  return true;
});

export class ListBox {
  // parent: the element that holds the box; onEdit(edit) hears each edit as lineEditOf gives it,
  // onMarkRemoved when an edit takes the failing line's mark away.
  constructor(parent, { onEdit, onMarkRemoved }) {
    this.onEdit = onEdit;
    this.onMarkRemoved = onMarkRemoved;
    this.view = new EditorView({ parent, state: this.stateOf('') });
  }

  stateOf(text) {
    return EditorState.create({
      doc: text,
      extensions: [
        EditorState.lineSeparator.of('\n'),
        history(),
        keymap.of([...defaultKeymap, ...historyKeymap]),
        fullStopAsComma,
        pastedLineBreaks,
        failingLine,
        EditorView.contentAttributes.of({ 'aria-label': 'Список координат', spellcheck: 'false' }),
        EditorView.updateListener.of((update) => {
          for (const tr of update.transactions) if (tr.docChanged) this.onEdit(lineEditOf(tr));
          const hadMark = update.startState.field(failingLine).size > 0;
          if (hadMark && update.state.field(failingLine).size === 0 && update.docChanged) this.onMarkRemoved();
        }),
      ],
    });
  }

  // A new text (a loaded file, the stored list): the undo history starts afresh.
  setText(text) {
    this.view.setState(this.stateOf(text));
  }

  // A new text as one edit that undo takes back (an opened file).
  replaceText(text) {
    this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text }, userEvent: 'input' });
  }

  text() {
    return this.view.state.doc.toString();
  }

  lineCount() {
    return coreLineCount(this.view.state.doc);
  }

  // Marks line `index` (from 0) as the failing one and brings it into view; null takes the mark away.
  markFailingLine(index) {
    if (index === null) {
      this.view.dispatch({ effects: markLine.of(null) });
      return;
    }
    const line = this.view.state.doc.line(index + 1);
    this.view.dispatch({
      effects: [markLine.of(index), EditorView.scrollIntoView(line.from, { y: 'center' })],
      selection: { anchor: line.from },
    });
  }

  markedLine() {
    const marks = this.view.state.field(failingLine);
    if (marks.size === 0) return null;
    return this.view.state.doc.lineAt(marks.iter().from).number - 1;
  }

  // Adds a line at the end, on a line of its own, after an empty line when afterEmptyLine and the
  // text does not end with one already, as a click on the picture does; the cursor goes after it.
  appendLine(line, afterEmptyLine) {
    const doc = this.view.state.doc;
    let insert = '';
    if (doc.length > 0) {
      const last = doc.line(doc.lines);
      if (last.length > 0) insert += '\n'; // the new line starts a line of its own
      const endsWithEmptyLine = last.length === 0 && (doc.lines < 2 || doc.line(doc.lines - 1).length === 0);
      if (afterEmptyLine && !endsWithEmptyLine) insert += '\n';
    }
    insert += line;
    this.view.dispatch({
      changes: { from: doc.length, insert },
      selection: { anchor: doc.length + insert.length },
      userEvent: 'input',
      scrollIntoView: true,
    });
  }

  // Puts the cursor at column `column` of line `line` (both from 0) and the focus into the box.
  setCursor(line, column) {
    this.view.dispatch({ selection: { anchor: this.view.state.doc.line(line + 1).from + column } });
    this.view.focus();
  }

  focus() {
    this.view.focus();
  }
}
