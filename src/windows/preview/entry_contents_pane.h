// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;

namespace ostrilo {

class ArchiverLibrary;
struct PreviewEntry;

// What one entry holds: a text decoded, with the encoding it was read in and
// a choice of another, or a picture fitted to the pane, or why neither can
// be shown. Entries are read, decoded and detected on a thread of the
// pane's own, the newest asked for only: an entry of tens of megabytes, or
// the library busy with the effects' thread, never stops the window.
class EntryContentsPane : public QWidget {
    Q_OBJECT
public:
    explicit EntryContentsPane(QWidget* parent = nullptr);
    // Waits for the entry being read, if any: its read is bounded by the
    // largest allowance.
    ~EntryContentsPane() override;

    QLabel* Message;
    QComboBox* Encoding;
    QPlainTextEdit* Text;
    QLabel* Picture;

    // Reads the entry through the library, with the checks of an extraction,
    // and shows it when read (entryShown); says that it is reading when
    // that takes a moment. A later call, or showMessage, takes its place.
    void showEntry(std::shared_ptr<const ArchiverLibrary> library, const QString& archive,
                   const PreviewEntry& entry);
    void showMessage(const QString& text);

signals:
    void entryShown();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // What a read found, made off the window's thread.
    struct Contents {
        enum class Shown { Message, Picture, Text };
        Shown shown = Shown::Message;
        QString message;
        QImage image;
        QByteArray bytes; // a text's
        QByteArray encoding;
    };
    static Contents readContents(const ArchiverLibrary& library, const QString& archive,
                                 const PreviewEntry& entry);
    void readOnThread();
    void showContents(quint64 request, const Contents& contents);
    void showPage(QWidget* page, QWidget* focus);
    void showText(const QByteArray& encoding);
    void showPicture(const QImage& image);
    void fitPicture();

    QStackedWidget* pages_;
    QWidget* textPage_;
    QTimer* readingNotice_;
    QByteArray bytes_; // of the text shown, for another encoding
    QImage image_;

    // The reading thread and the one read waiting for it; `request_` counts
    // what was asked, so that a read overtaken by another is never shown.
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<Contents()> waiting_;
    quint64 waitingRequest_ = 0;
    bool stop_ = false;
    quint64 request_ = 0; // the window's thread's alone
};

} // namespace ostrilo
