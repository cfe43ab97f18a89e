// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <string>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace ostrilo {

class ArchiverLibrary;
struct PreviewEntry;

// What one entry holds: a text decoded, with the encoding it was read in and
// a choice of another, or a picture fitted to the pane, or why neither can
// be shown.
class EntryContentsPane : public QWidget {
    Q_OBJECT
public:
    explicit EntryContentsPane(QWidget* parent = nullptr);

    QLabel* Message;
    QComboBox* Encoding;
    QPlainTextEdit* Text;
    QLabel* Picture;

    // Reads the entry through the library, with the checks of an extraction.
    void showEntry(const ArchiverLibrary& library, const QString& archive, const PreviewEntry& entry);
    void showMessage(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showText(const QByteArray& encoding);
    void showPicture(const QImage& image);
    void fitPicture();

    QStackedWidget* pages_;
    QWidget* textPage_;
    QByteArray bytes_; // of the text shown, for another encoding
    QImage image_;
};

} // namespace ostrilo
