/*
 * Rewrites a PDF with qpdf so that its catalog carries /ViewerPreferences with /PrintScaling
 * /None. Any qpdf exception becomes a Failure whose message ends with qpdf's own text.
 */
#include "paper/PrintScaling.h"

#include "text/Failure.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <QString>

#include <exception>
#include <memory>

namespace skribel {

QByteArray withoutPrintScaling(const QByteArray& pdf) {
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        // The name only labels the input in qpdf's messages; the bytes come from memory.
        document.processMemoryFile("worksheet.pdf", pdf.constData(), static_cast<size_t>(pdf.size()));
        QPDFObjectHandle preferences = QPDFObjectHandle::newDictionary();
        preferences.replaceKey("/PrintScaling", QPDFObjectHandle::newName("/None"));
        // Replaces any viewer preferences the catalog already had rather than merging with them.
        document.getRoot().replaceKey("/ViewerPreferences", preferences);

        QPDFWriter writer(document);
        writer.setOutputMemory();
        // The same worksheet gives the same bytes: the file's /ID from its content, not the clock.
        writer.setDeterministicID(true);
        writer.write();
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        // Copies the bytes out of qpdf's buffer into the QByteArray before the shared buffer is
        // released.
        return QByteArray(reinterpret_cast<const char*>(written->getBuffer()), static_cast<qsizetype>(written->getSize()));
    } catch (const std::exception& e) {
        throw Failure(u"Не удалось дописать в PDF просьбу печатать в масштабе 100%: " +
                      QString::fromUtf8(e.what()).toStdU16String());
    }
}

} // namespace skribel
