#include "settings/folder_list_file.h"

#include "base/exception.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace ostrilo {
namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
constexpr const char* kCodePage = "CP932";

QList<QByteArrayView> splitLines(QByteArrayView bytes) {
    QList<QByteArrayView> lines;
    qsizetype i = 0;
    while (i < bytes.size() && bytes[i] != '\0') {
        const qsizetype start = i;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\0')
            ++i;
        lines.append(bytes.sliced(start, i - start));
        if (i < bytes.size() && bytes[i] == '\r')
            ++i;
        if (i < bytes.size() && bytes[i] == '\n')
            ++i;
    }
    return lines;
}

} // namespace

QStringList decodeFolderList(QByteArrayView bytes) {
    const bool utf8 = bytes.startsWith(kUtf8Mark);
    if (utf8)
        bytes = bytes.sliced(kUtf8Mark.size());
    QStringDecoder decoder = utf8 ? QStringDecoder(QStringDecoder::Utf8) : QStringDecoder(kCodePage);
    QStringList folders;
    for (const QByteArrayView line : splitLines(bytes))
        folders.append(decoder.decode(line));
    return folders;
}

QByteArray encodeFolderList(const QStringList& folders) {
    QStringEncoder encoder(kCodePage);
    QByteArray bytes;
    for (const QString& folder : folders) {
        bytes += encoder.encode(folder);
        bytes += "\r\n";
    }
    if (!encoder.hasError())
        return bytes;
    QByteArray utf8 = kUtf8Mark;
    for (const QString& folder : folders)
        utf8 += folder.toUtf8() + "\r\n";
    return utf8;
}

QStringList loadFolderListFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(path));
    return decodeFolderList(bytes);
}

void saveFolderListFile(const QString& path, const QStringList& folders) {
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(path));
    const QByteArray bytes = encodeFolderList(folders);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EWriteError(QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ"));
}

} // namespace ostrilo
