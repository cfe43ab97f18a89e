// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extraction/archiver_library.h"

#include "unzip32.h"

#include <QCoreApplication>

namespace ostrilo {
namespace {

constexpr unsigned long kFirstOutputSize = 4095;
constexpr unsigned long kLargestOutputSize = 1UL << 30;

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
    // One byte more than the library is told, so the text always ends.
    output = QByteArray(static_cast<qsizetype>(size) + 1, '\0');
    const int result = unZip_(nullptr, command.constData(), output.data(), size);
    output.truncate(static_cast<qsizetype>(qstrnlen(output.constData(), static_cast<size_t>(output.size()))));
    return result;
}

int ArchiverLibrary::unZipWhole(const QByteArray& command, QByteArray& output) const {
    // Each try lists the archive again, so the buffer grows fast.
    for (unsigned long size = kFirstOutputSize;; size = size * 16 + 15) {
        const int result = unZip(command, output, size);
        if (result != UNZIP32_ERROR_OUTPUT_TOO_SMALL || size >= kLargestOutputSize)
            return result;
    }
}

} // namespace ostrilo
