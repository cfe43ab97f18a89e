// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/archiver_library.h"

#include "unzip32.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace ostrilo {
namespace {

constexpr unsigned long kFirstOutputSize = 4095;
// The most a buffer (with the byte beyond it) can hold, whatever the width of
// unsigned long.
constexpr unsigned long kLargestOutputSize = static_cast<unsigned long>(
    std::min<unsigned long long>(std::numeric_limits<unsigned long>::max(),
                                 static_cast<unsigned long long>(std::numeric_limits<qsizetype>::max()) - 1));

} // namespace

QString ArchiverLibrary::fileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("UNZIP32.DLL");
#else
    return QStringLiteral("libunzip32.so");
#endif
}

QStringList ArchiverLibrary::defaultCandidates() {
    const QString folder = QCoreApplication::applicationDirPath();
    return {folder + QLatin1Char('/') + fileName(),
            folder + QStringLiteral("/" OSTRILO_ARCHIVER_FOLDER_FROM_PROGRAM "/") + fileName(), fileName()};
}

std::unique_ptr<ArchiverLibrary> ArchiverLibrary::load(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        auto library = std::make_unique<QLibrary>(candidate);
        if (!library->load())
            continue;
        std::unique_ptr<ArchiverLibrary> archiver(new ArchiverLibrary(std::move(library)));
        if (archiver->unZip_ && archiver->getRunning_ && archiver->checkArchive_)
            return archiver;
        return nullptr;
    }
    return nullptr;
}

ArchiverLibrary::ArchiverLibrary(std::unique_ptr<QLibrary> library) : library_(std::move(library)) {
    unZip_ = reinterpret_cast<UnZipProc>(library_->resolve("UnZip"));
    getRunning_ = reinterpret_cast<GetRunningProc>(library_->resolve("UnZipGetRunning"));
    checkArchive_ = reinterpret_cast<CheckArchiveProc>(library_->resolve("UnZipCheckArchive"));
}

ArchiverLibrary::~ArchiverLibrary() {
    library_->unload();
}

bool ArchiverLibrary::isRunning() const {
    return getRunning_() != 0;
}

bool ArchiverLibrary::checkArchive(const QByteArray& quotedPath) const {
    return checkArchive_(quotedPath.constData(), 1) != 0;
}

int ArchiverLibrary::unZip(const QByteArray& command, QByteArray& output, unsigned long size) const {
    // One byte more than the library is told, so the text always ends. The
    // buffer is not filled beforehand: pages the text does not reach are
    // never touched, so a buffer larger than its text costs no memory.
    output = QByteArray();
    output = QByteArray(static_cast<qsizetype>(size) + 1, Qt::Uninitialized);
    output[0] = '\0';
    output[static_cast<qsizetype>(size)] = '\0';
    const int result = unZip_(nullptr, command.constData(), output.data(), size);
    output.truncate(static_cast<qsizetype>(qstrnlen(output.constData(), static_cast<size_t>(output.size()))));
    return result;
}

int ArchiverLibrary::unZipWhole(const QByteArray& command, QByteArray& output) const {
    // Doubling keeps the buffer under twice the text and the copies the
    // tries make under twice the text in all (the library keeps what it
    // worked out for the archive, so a try costs little more than its copy).
    for (unsigned long size = kFirstOutputSize;;) {
        const int result = unZip(command, output, size);
        if (result != UNZIP32_ERROR_OUTPUT_TOO_SMALL || size >= kLargestOutputSize)
            return result;
        size = size > kLargestOutputSize / 2 ? kLargestOutputSize : size * 2 + 1;
    }
}

} // namespace ostrilo
