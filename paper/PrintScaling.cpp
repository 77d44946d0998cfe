#include "paper/PrintScaling.h"

#include <cstdio>

namespace skribel {

namespace {

constexpr qsizetype kNone = -1;

// The number that ends just before `end` in pdf, skipping the blanks before end: "12 0 obj" -> 12.
qsizetype numberBefore(const QByteArray& pdf, qsizetype end) {
    while (end > 0 && pdf[end - 1] == ' ') --end;
    qsizetype begin = end;
    while (begin > 0 && pdf[begin - 1] >= '0' && pdf[begin - 1] <= '9') --begin;
    return begin == end ? kNone : pdf.mid(begin, end - begin).toLongLong();
}

// The content of the dictionary that opens at `open` ("<<"), nested dictionaries included, without
// its outer brackets; empty when it does not close.
QByteArray dictionaryAt(const QByteArray& pdf, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i + 1 < pdf.size(); ++i) {
        if (pdf[i] == '<' && pdf[i + 1] == '<') {
            ++depth;
            ++i;
        } else if (pdf[i] == '>' && pdf[i + 1] == '>') {
            ++i;
            if (--depth == 0) return pdf.mid(open + 2, i - 1 - (open + 2));
        }
    }
    return {};
}

} // namespace

QByteArray withoutPrintScaling(const QByteArray& pdf) {
    const qsizetype catalogType = pdf.lastIndexOf("/Type /Catalog");
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    if (catalogType == kNone || startxref == kNone || trailer == kNone) return pdf;
    const qsizetype objectEnd = pdf.lastIndexOf(" 0 obj", catalogType);
    const qsizetype catalogOpen = pdf.indexOf("<<", objectEnd);
    const qsizetype catalogNumber = objectEnd == kNone ? kNone : numberBefore(pdf, objectEnd);
    const qsizetype trailerOpen = pdf.indexOf("<<", trailer);
    if (catalogNumber == kNone || catalogOpen == kNone || trailerOpen == kNone) return pdf;
    const QByteArray catalog = dictionaryAt(pdf, catalogOpen);
    const QByteArray trailerEntries = dictionaryAt(pdf, trailerOpen);
    qsizetype digits = startxref + 9;
    while (digits < pdf.size() && (pdf[digits] == '\n' || pdf[digits] == '\r' || pdf[digits] == ' ')) ++digits;
    qsizetype digitsEnd = digits;
    while (digitsEnd < pdf.size() && pdf[digitsEnd] >= '0' && pdf[digitsEnd] <= '9') ++digitsEnd;
    const QByteArray previousXref = pdf.mid(digits, digitsEnd - digits);
    if (catalog.isEmpty() || trailerEntries.isEmpty() || previousXref.isEmpty()) return pdf;

    // The catalog again under its own number, with the preference; a cross-reference section of that
    // one object; a trailer that points back at the first.
    QByteArray update = pdf;
    if (!update.endsWith('\n')) update += '\n';
    const qsizetype objectOffset = update.size();
    update += QByteArray::number(catalogNumber) + " 0 obj\n<<" + catalog +
              " /ViewerPreferences << /PrintScaling /None >> >>\nendobj\n";
    const qsizetype xrefOffset = update.size();
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010lld 00000 n\r\n", static_cast<long long>(objectOffset));
    update += "xref\n" + QByteArray::number(catalogNumber) + " 1\n" + entry;
    update += "trailer\n<<" + trailerEntries + " /Prev " + previousXref + " >>\nstartxref\n" +
              QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return update;
}

} // namespace skribel
