#include "app/listbox/CoordinateMemo.h"

#include "app/listbox/MemoAccessibility.h"
#include "plot/LargePages.h"
#include "plot/ListBytes.h"
#include "store/CoordinateListFile.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <utility>

namespace skribel {

namespace {

// Enough bytes for kLineLimit units however the line is encoded (at most three bytes a unit), and
// one sequence more, so that a sequence cut at the end cannot change a unit before the limit.
std::size_t bytesFor(std::size_t units) { return 3 * units + 4; }

// The notifications that say which lines an edit is about to touch, and the check before an
// insertion, which may still refuse it. The notifications after an edit are not among them: on each
// of those the component counts the characters before the edit for the accessibility layer, which
// costs the whole text before it on every key press (15 ms in the middle of a million lines). An
// edit is taken in afterwards instead (settleEdit). With a screen reader listening they are asked
// for, so that it hears every change.
constexpr int kBeforeEditNotifications = QsciScintillaBase::SC_MOD_BEFOREINSERT |
                                         QsciScintillaBase::SC_MOD_BEFOREDELETE | QsciScintillaBase::SC_MOD_INSERTCHECK;
constexpr int kAfterEditNotifications = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT;

int editNotifications() { return kBeforeEditNotifications | (screenReaderHeard() ? kAfterEditNotifications : 0); }

struct KeyBinding {
    int key;
    int modifiers;
    unsigned command;
};

// The keys of a plain multi-line text box, and nothing else: the component's own bindings (line
// duplication on Ctrl+D, line cut on Ctrl+L, case changes, zoom, overtype on Insert) are not a box's.
// Cut, copy and paste are the box's own (see keyPressEvent), so that NUL goes through them too.
constexpr int kShift = QsciScintillaBase::SCMOD_SHIFT;
constexpr int kCtrl = QsciScintillaBase::SCMOD_CTRL;
constexpr int kAlt = QsciScintillaBase::SCMOD_ALT;
using Sci = QsciScintillaBase;
constexpr KeyBinding kPlainTextBoxKeys[] = {
    {Sci::SCK_LEFT, 0, Sci::SCI_CHARLEFT},
    {Sci::SCK_LEFT, kShift, Sci::SCI_CHARLEFTEXTEND},
    {Sci::SCK_LEFT, kCtrl, Sci::SCI_WORDLEFT},
    {Sci::SCK_LEFT, kCtrl | kShift, Sci::SCI_WORDLEFTEXTEND},
    {Sci::SCK_RIGHT, 0, Sci::SCI_CHARRIGHT},
    {Sci::SCK_RIGHT, kShift, Sci::SCI_CHARRIGHTEXTEND},
    {Sci::SCK_RIGHT, kCtrl, Sci::SCI_WORDRIGHT},
    {Sci::SCK_RIGHT, kCtrl | kShift, Sci::SCI_WORDRIGHTEXTEND},
    {Sci::SCK_UP, 0, Sci::SCI_LINEUP},
    {Sci::SCK_UP, kShift, Sci::SCI_LINEUPEXTEND},
    {Sci::SCK_DOWN, 0, Sci::SCI_LINEDOWN},
    {Sci::SCK_DOWN, kShift, Sci::SCI_LINEDOWNEXTEND},
    {Sci::SCK_HOME, 0, Sci::SCI_HOME},
    {Sci::SCK_HOME, kShift, Sci::SCI_HOMEEXTEND},
    {Sci::SCK_HOME, kCtrl, Sci::SCI_DOCUMENTSTART},
    {Sci::SCK_HOME, kCtrl | kShift, Sci::SCI_DOCUMENTSTARTEXTEND},
    {Sci::SCK_END, 0, Sci::SCI_LINEEND},
    {Sci::SCK_END, kShift, Sci::SCI_LINEENDEXTEND},
    {Sci::SCK_END, kCtrl, Sci::SCI_DOCUMENTEND},
    {Sci::SCK_END, kCtrl | kShift, Sci::SCI_DOCUMENTENDEXTEND},
    {Sci::SCK_PRIOR, 0, Sci::SCI_PAGEUP},
    {Sci::SCK_PRIOR, kShift, Sci::SCI_PAGEUPEXTEND},
    {Sci::SCK_NEXT, 0, Sci::SCI_PAGEDOWN},
    {Sci::SCK_NEXT, kShift, Sci::SCI_PAGEDOWNEXTEND},
    {Sci::SCK_DELETE, 0, Sci::SCI_CLEAR},
    {Sci::SCK_DELETE, kCtrl, Sci::SCI_DELWORDRIGHT},
    {Sci::SCK_BACK, 0, Sci::SCI_DELETEBACK},
    {Sci::SCK_BACK, kShift, Sci::SCI_DELETEBACK},
    {Sci::SCK_BACK, kCtrl, Sci::SCI_DELWORDLEFT},
    {Sci::SCK_BACK, kAlt, Sci::SCI_UNDO},
    {Sci::SCK_RETURN, 0, Sci::SCI_NEWLINE},
    {Sci::SCK_RETURN, kShift, Sci::SCI_NEWLINE},
    {'Z', kCtrl, Sci::SCI_UNDO},
    {'Y', kCtrl, Sci::SCI_REDO},
    {'Z', kCtrl | kShift, Sci::SCI_REDO},
    {'A', kCtrl, Sci::SCI_SELECTALL},
};

} // namespace

CoordinateMemo::CoordinateMemo(QWidget* parent, std::function<void(char16_t&)> keyFilter)
    : QsciScintillaBase(parent), keyFilter_(std::move(keyFilter)), capacityGuard_([this] { return memoBytes(); }),
      editTracker_(*this, [this](const SettledEdit& edit) { onEditSettled(edit); }),
      failingLineMark_(*this, [this] { emit markRemoved(); }) {
    dressAsPlainTextBox();
    bindPlainTextBoxKeys();
    applyFontAndColours();
    blinkPeriod_ = SendScintilla(SCI_GETCARETPERIOD);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { blinkUnlessOnALongLine(); });
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                onModified(position, type, length);
            });
    // A screen reader that starts listening hears every edit from then on.
    keepAccessibleQuietWhileUnheard(*this, [this] { SendScintilla(SCI_SETMODEVENTMASK, editNotifications()); });
}

// The code page and the line-break mode belong to the document, so each new one gets them.
void CoordinateMemo::setUpDocument() {
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
}

void CoordinateMemo::dressAsPlainTextBox() {
    setUpDocument();
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    for (int margin = 0; margin < 5; ++margin)
        SendScintilla(SCI_SETMARGINWIDTHN, static_cast<unsigned long>(margin), 0L);
    SendScintilla(SCI_SETMARGINLEFT, 0UL, 2L);
    SendScintilla(SCI_SETMARGINRIGHT, 0UL, 2L);
    SendScintilla(SCI_SETHSCROLLBAR, 1);
    SendScintilla(SCI_SETVSCROLLBAR, 1);
    // The horizontal range follows the widest line drawn so far, as a plain box's does.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // One selection, made by mouse or keys; no rectangular or multiple selections.
    SendScintilla(SCI_SETMULTIPLESELECTION, 0);
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0);
    SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, SCMOD_NORM);
    SendScintilla(SCI_USEPOPUP, SC_POPUP_NEVER);
    chooseLayoutCache();
    SendScintilla(SCI_SETMODEVENTMASK, editNotifications());
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void CoordinateMemo::bindPlainTextBoxKeys() {
    SendScintilla(SCI_CLEARALLCMDKEYS);
    for (const KeyBinding& binding : kPlainTextBoxKeys) {
        SendScintilla(SCI_ASSIGNCMDKEY, static_cast<unsigned long>(binding.key | (binding.modifiers << 16)),
                      static_cast<long>(binding.command));
    }
}

// The box's font and the palette's colours for every style, so it looks like the fields beside it.
void CoordinateMemo::applyFontAndColours() {
    const QFont& f = font();
    const QByteArray family = f.family().toUtf8();
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, family.constData());
    // The component takes points; the box's font is set in pixels.
    const double points = f.pixelSize() > 0 ? f.pixelSize() * 72.0 / logicalDpiY() : f.pointSizeF();
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, static_cast<long>(points * 100 + 0.5));
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, palette().color(QPalette::Text));
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, palette().color(QPalette::Base));
    SendScintilla(SCI_STYLECLEARALL);
    SendScintilla(SCI_SETSELFORE, 1, palette().color(QPalette::HighlightedText));
    SendScintilla(SCI_SETSELBACK, 1, palette().color(QPalette::Highlight));
    SendScintilla(SCI_SETCARETFORE, palette().color(QPalette::Text));
}

void CoordinateMemo::changeEvent(QEvent* event) {
    QsciScintillaBase::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) applyFontAndColours();
}

namespace {

// From this length on, in bytes, a line's layout takes long enough to be noticed.
constexpr long kLongLineBytes = 1L << 16;

} // namespace

// The component lays out the whole caret line again for every blink: on a line of megabytes that
// would keep a core busy while the box merely has the focus. There the caret stands still.
void CoordinateMemo::blinkUnlessOnALongLine() {
    const long line = lineOf(SendScintilla(SCI_GETCURRENTPOS));
    const bool longLine = SendScintilla(SCI_LINELENGTH, static_cast<unsigned long>(line)) >= kLongLineBytes;
    const long period = longLine ? 0 : blinkPeriod_;
    if (SendScintilla(SCI_GETCARETPERIOD) != period)
        SendScintilla(SCI_SETCARETPERIOD, static_cast<unsigned long>(period));
}

namespace {

// Up to this many lines and bytes a text keeps the layout of every line laid out. Once it has had
// more lines, it keeps them again from half as many on, so that typing and deleting about the limit
// does not switch back and forth. At the limits the layouts of the whole text would take some ten
// times its bytes; a page's layouts take little.
constexpr long kLinesForWholeLayoutCache = 4096;
constexpr long kBytesForWholeLayoutCache = 16L << 20;

} // namespace

// Lines laid out once stay laid out, not again on every caret blink. The component's page cache
// keeps only a page of them and the cursor's line apart from the rest, so the cursor moving onto or
// off a line lays it out again: seconds for a line of megabytes. A short text keeps every line's
// layout; a long one, whose layouts would pile up as it is scrolled through, only a page's. The
// whole text's cache takes a slot a line at the first layout and keeps it when the cache changes,
// so a text that may become long gets the page cache before it is laid out: a load or an insertion
// counts each byte it brings as a line until it is made.
void CoordinateMemo::chooseLayoutCache(long lines, long bytes) {
    long cache = layoutCache_;
    if (lines > kLinesForWholeLayoutCache || bytes > kBytesForWholeLayoutCache) {
        cache = SC_CACHE_PAGE;
    } else if (lines <= kLinesForWholeLayoutCache / 2) {
        cache = SC_CACHE_DOCUMENT;
    } else if (cache < 0) {
        cache = SC_CACHE_PAGE;
    }
    if (cache == layoutCache_) return;
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(cache));
    layoutCache_ = cache;
}

void CoordinateMemo::chooseLayoutCache() {
    chooseLayoutCache(SendScintilla(SCI_GETLINECOUNT), SendScintilla(SCI_GETLENGTH));
}

// Tab and Shift+Tab move the focus, as in every plain box, instead of inserting a tab.
bool CoordinateMemo::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

std::u16string CoordinateMemo::memoText() { return listTextOf(memoBytes()); }

void CoordinateMemo::setMemoText(std::u16string_view memoText) { setMemoBytes(listBytesOf(memoText)); }

void CoordinateMemo::replaceTextUndoably(std::u16string_view memoText) {
    // Refused whole, before anything is deleted.
    if (!capacityGuard_.holds(memoText.size())) {
        emit insertionRefused();
        return;
    }
    replaceBytesUndoably(listBytesOf(memoText));
}

void CoordinateMemo::replaceBytesUndoably(std::string_view memoBytes) {
    takeArrivingText();
    // Its length is known, which the check of an insertion, seeing only its number of bytes, is not.
    const auto vouched = capacityGuard_.vouch();
    replaceRange(0, SendScintilla(SCI_GETLENGTH), memoBytes);
}

void CoordinateMemo::replaceRange(long start, long end, std::string_view bytes) {
    // The target, unlike the selection's text, may hold NUL; one undo step takes it back.
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.data());
    SendScintilla(SCI_ENDUNDOACTION);
}

namespace {

// The bytes before the line break that `bytes` end with (CR LF, CR or LF), or nothing without one.
std::optional<std::string_view> beforeFinalBreak(std::string_view bytes) {
    if (bytes.ends_with("\r\n")) return bytes.substr(0, bytes.size() - 2);
    if (bytes.ends_with('\n') || bytes.ends_with('\r')) return bytes.substr(0, bytes.size() - 1);
    return std::nullopt;
}

} // namespace

void CoordinateMemo::appendLine(std::u16string_view line, bool afterEmptyLine) {
    takeArrivingText();
    // The last two line breaks are all that matter here, CR LF each at most.
    const long length = SendScintilla(SCI_GETLENGTH);
    const long tail = std::min(length, 4L);
    const std::string_view bytes(reinterpret_cast<const char*>(SendScintilla(
                                     SCI_GETRANGEPOINTER, static_cast<unsigned long>(length - tail), tail)),
                                 static_cast<std::size_t>(tail));
    std::string appended;
    if (!bytes.empty()) {
        const std::optional<std::string_view> before = beforeFinalBreak(bytes);
        if (!before) appended += "\r\n"; // the new line starts a line of its own
        // The empty line that lifts the pen may be there already: the text's last line.
        const bool endsWithEmptyLine = before && (before->empty() || beforeFinalBreak(*before));
        if (afterEmptyLine && !endsWithEmptyLine) appended += "\r\n";
    }
    appended += listBytesOf(line);
    replaceRange(length, length, appended);
    moveCursorToEnd();
}

void CoordinateMemo::markFailingLine(std::size_t index) {
    takeArrivingText();
    failingLineMark_.mark(index);
    SendScintilla(SCI_GOTOLINE, static_cast<unsigned long>(index));
}

void CoordinateMemo::setMemoBytes(std::string_view memoBytes) {
    arriving_.reset(); // replaced before it came
    loadDocument(memoBytes, [](std::string_view) {});
    emit textReplaced();
}

void CoordinateMemo::setMemoBytesWhenNeeded(std::shared_ptr<const std::string> memoBytes) {
    setMemoBytes({});
    arriving_ = std::move(memoBytes);
}

void CoordinateMemo::takeArrivingText() {
    if (!arriving_) return;
    const std::shared_ptr<const std::string> bytes = std::move(arriving_);
    // Alone with the bytes (the start's parse is done with them), the box gives their pages back as
    // it copies them: the list is not in memory twice while the component's copy grows.
    const bool alone = bytes.use_count() == 1;
    loadDocument(*bytes, [alone](std::string_view copied) {
        if (alone) releaseWholePages(copied.data(), copied.data() + copied.size());
    });
}

bool CoordinateMemo::differsFromLoad() {
    takeArrivingText();
    return SendScintilla(SCI_GETMODIFY) != 0;
}

namespace {

// The events by which a user reads, edits or selects the box's text: before the component sees
// one, the text that is still arriving is taken in.
bool isInputIntoTheText(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop: return true;
    default: return false;
    }
}

} // namespace

bool CoordinateMemo::event(QEvent* event) {
    if (isInputIntoTheText(event->type())) takeArrivingText();
    return QsciScintillaBase::event(event);
}

bool CoordinateMemo::viewportEvent(QEvent* event) {
    if (isInputIntoTheText(event->type())) takeArrivingText();
    return QsciScintillaBase::viewportEvent(event);
}

namespace {

// The box takes a long text in pieces of about this many bytes, each ending after a line feed, so
// that no CR LF and no character is cut.
constexpr std::size_t kLoadPiece = std::size_t{4} << 20;

} // namespace

void CoordinateMemo::loadDocument(std::string_view memoBytes, const std::function<void(std::string_view)>& copied) {
    // A byte more than the text: the component moves its buffer into a larger one (half as large
    // again for a long text, measured) once an insertion would fill it to the last byte, and the old
    // one's memory stays with the process.
    const long document = SendScintilla(SCI_CREATEDOCUMENT, static_cast<unsigned long>(memoBytes.size() + 1),
                                        static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE));
    // The old document goes when the box lets go of it; the box holds the new one from here.
    editTracker_.forget(); // an edit of the old document, which the new text replaces whole
    const auto bytes = static_cast<long>(memoBytes.size());
    chooseLayoutCache(bytes + 1, bytes);
    SendScintilla(SCI_SETDOCPOINTER, 0, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0, document);
    setUpDocument();
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_SETMODEVENTMASK, 0);
    // Each piece goes in at the end, where the one before it left the cursor.
    for (std::string_view rest = memoBytes; !rest.empty();) {
        const std::size_t lineFeed = rest.size() > kLoadPiece ? rest.find('\n', kLoadPiece) : rest.npos;
        const std::string_view piece = rest.substr(0, lineFeed == rest.npos ? rest.size() : lineFeed + 1);
        SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(piece.size()), piece.data());
        copied(piece);
        rest.remove_prefix(piece.size());
    }
    SendScintilla(SCI_SETMODEVENTMASK, editNotifications());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
    capacityGuard_.forgetLength();
    failingLineMark_.remove(); // it went with the old document
    chooseLayoutCache();
}

std::string_view CoordinateMemo::memoBytes() {
    takeArrivingText();
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return {bytes, static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH))};
}

std::size_t CoordinateMemo::lineCount() {
    takeArrivingText();
    return static_cast<std::size_t>(SendScintilla(SCI_GETLINECOUNT));
}

std::u16string CoordinateMemo::lineText(std::size_t index, std::size_t limit) {
    takeArrivingText();
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(index));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(index));
    const long length = std::min<long>(end - start, static_cast<long>(bytesFor(limit)));
    const auto* bytes =
        reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), length));
    std::u16string line;
    appendListLineText({bytes, static_cast<std::size_t>(length)}, line, limit);
    if (line.size() > limit) line.resize(limit);
    return line;
}

long CoordinateMemo::lineOf(long position) const {
    return SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
}

void CoordinateMemo::onModified(int position, int modificationType, int length) {
    const auto at = static_cast<std::size_t>(position);
    const auto count = static_cast<std::size_t>(length);
    if (modificationType & SC_MOD_INSERTCHECK) {
        settleEdit(); // its length counts against the capacity
        if (!capacityGuard_.admits(static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH)), at, count)) {
            SendScintilla(SCI_CHANGEINSERTION, 0UL, "");
            emit insertionRefused();
        }
        return;
    }
    if (modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
        settleEdit(); // the edit before this one is made
        const bool insertion = (modificationType & SC_MOD_BEFOREINSERT) != 0;
        if (insertion) {
            chooseLayoutCache(SendScintilla(SCI_GETLINECOUNT) + length, SendScintilla(SCI_GETLENGTH) + length);
        } else {
            capacityGuard_.beforeDeletion(at, count);
        }
        editTracker_.expect(position, length, insertion);
        return;
    }
    if (modificationType & kAfterEditNotifications) settleEdit();
}

void CoordinateMemo::onEditSettled(const SettledEdit& edit) {
    if (edit.insertion) capacityGuard_.afterInsertion(edit.position, edit.length);
    failingLineMark_.follow(edit.firstLine, edit.removedLines, edit.addedLines);
    chooseLayoutCache();
    emit linesChanged(edit.firstLine, edit.removedLines, edit.addedLines);
}

namespace {

// The box's bytes for text from outside (a paste, a drop, an import): each CR LF, CR or LF a line
// break of the box, every other unit as it is, lone surrogates too.
std::string boxBytesOf(const QString& text) {
    std::u16string lines = text.toStdU16String();
    turnLineBreaksIntoLineFeeds(lines);
    return listBytesOf(lines);
}

} // namespace

QMimeData* CoordinateMemo::toMimeData(const QByteArray& text, bool) const {
    auto* data = new QMimeData;
    data->setText(QString::fromStdU16String(listTextOf({text.constData(), static_cast<std::size_t>(text.size())})));
    return data;
}

QByteArray CoordinateMemo::fromMimeData(const QMimeData* source, bool& rectangular) const {
    rectangular = false;
    const std::string bytes = boxBytesOf(source->text());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool CoordinateMemo::insertText(const QString& text) {
    takeArrivingText();
    const std::string bytes = boxBytesOf(text);
    const std::size_t refusalsBefore = capacityGuard_.refusals();
    replaceRange(SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND), bytes);
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(SendScintilla(SCI_GETTARGETEND)));
    return capacityGuard_.refusals() == refusalsBefore;
}

bool CoordinateMemo::insertLines(const QString& lines) {
    takeArrivingText();
    const long position = SendScintilla(SCI_GETCURRENTPOS);
    const long line = lineOf(position);
    const bool atLineStart = position == SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const bool atLineEnd = position == SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    QString text = lines;
    if (!atLineStart) text.prepend(u'\n');
    if (!atLineEnd) text.append(u'\n');
    return insertText(text);
}

void CoordinateMemo::moveCursorToEnd() {
    takeArrivingText();
    SendScintilla(SCI_DOCUMENTEND);
}

void CoordinateMemo::setCursorPosition(std::size_t position) {
    takeArrivingText();
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(position));
}

void CoordinateMemo::copySelection() const {
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long length = SendScintilla(SCI_GETSELECTIONEND) - start;
    if (length == 0) return;
    const auto* bytes =
        reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), length));
    QGuiApplication::clipboard()->setMimeData(toMimeData(QByteArray(bytes, length), false));
}

void CoordinateMemo::cutSelection() {
    copySelection();
    SendScintilla(SCI_CLEAR);
}

void CoordinateMemo::paste() { insertText(QGuiApplication::clipboard()->text()); }

void CoordinateMemo::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) return copySelection();
    if (event->matches(QKeySequence::Cut)) return cutSelection();
    if (event->matches(QKeySequence::Paste)) return paste();
    const QString typed = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && !typed.isEmpty()) {
        // A control key types nothing in a plain box, bound or not (Ctrl+D inserts no "d"); Ctrl
        // with Alt is AltGr on some layouts, which types characters.
        QKeyEvent untyped(event->type(), event->key(), modifiers, QString(), event->isAutoRepeat(),
                          static_cast<ushort>(event->count()));
        QsciScintillaBase::keyPressEvent(&untyped);
        event->setAccepted(untyped.isAccepted());
        return;
    }
    if (typed.isEmpty() || typed.front().unicode() < u' ') {
        QsciScintillaBase::keyPressEvent(event);
        return;
    }
    const QString filtered = filteredTyping(typed);
    if (filtered == typed) {
        QsciScintillaBase::keyPressEvent(event);
        return;
    }
    // The same key press with the filtered text, so it is inserted as typing inserts it.
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), filtered, event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
    QsciScintillaBase::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

QString CoordinateMemo::filteredTyping(QString typed) const {
    for (QChar& c : typed) {
        char16_t key = c.unicode();
        keyFilter_(key);
        c = QChar(key);
    }
    return typed;
}

// What an input method commits is typed text too, and passes the same filter.
void CoordinateMemo::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = filteredTyping(event->commitString());
    if (committed == event->commitString()) {
        QsciScintillaBase::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(committed, event->replacementStart(), event->replacementLength());
    QsciScintillaBase::inputMethodEvent(&replaced);
}

void CoordinateMemo::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const auto addAction = [&](const QString& text, const QKeySequence& keys, const std::function<void()>& run,
                               bool enabled) {
        QAction* action = menu.addAction(text, run);
        action->setShortcut(keys);
        action->setEnabled(enabled);
    };
    const auto add = [&](const QString& text, const QKeySequence& keys, unsigned command, bool enabled) {
        addAction(
            text, keys, [this, command] { SendScintilla(command); }, enabled);
    };
    const bool writable = SendScintilla(SCI_GETREADONLY) == 0;
    const bool selected = SendScintilla(SCI_GETSELECTIONEMPTY) == 0;
    add(QStringLiteral("&Отменить"), QKeySequence::Undo, SCI_UNDO, SendScintilla(SCI_CANUNDO) != 0);
    add(QStringLiteral("&Повторить"), QKeySequence::Redo, SCI_REDO, SendScintilla(SCI_CANREDO) != 0);
    menu.addSeparator();
    addAction(
        QStringLiteral("&Вырезать"), QKeySequence::Cut, [this] { cutSelection(); }, writable && selected);
    addAction(
        QStringLiteral("&Копировать"), QKeySequence::Copy, [this] { copySelection(); }, selected);
    addAction(
        QStringLiteral("&Вставить"), QKeySequence::Paste, [this] { paste(); },
        writable && QGuiApplication::clipboard()->mimeData() != nullptr &&
            QGuiApplication::clipboard()->mimeData()->hasText());
    add(QStringLiteral("Удалить"), QKeySequence(), SCI_CLEAR, writable && selected);
    menu.addSeparator();
    add(QStringLiteral("Выделить всё"), QKeySequence::SelectAll, SCI_SELECTALL, SendScintilla(SCI_GETLENGTH) > 0);
    menu.addSeparator();
    for (QAction* action : contextActions_) menu.addAction(action);
    menu.exec(event->globalPos());
}

} // namespace skribel
