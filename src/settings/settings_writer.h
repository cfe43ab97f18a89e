// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

namespace ostrilo {

// Writes the window's values to the settings key without ever holding the
// window up for another program's lock on the file. While the lock is held,
// the values wait (for each name the last one given, which is what the user
// typed last) and are tried again every second, each try waiting a few
// hundredths of a second at most, for ten minutes; they are written in the
// order their names first came.
class SettingsWriter : public QObject {
    Q_OBJECT

public:
    explicit SettingsWriter(QObject* parent = nullptr);
    // Values still waiting are tried once more, without a word: there is no
    // window left to say it in.
    ~SettingsWriter() override;
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Raises ERegistryException as SettingsKey::write does, for every failure
    // but the lock.
    void write(const QString& name, const QString& value);
    bool waiting() const { return !waiting_.isEmpty(); }
    // One more try of the waiting values, as the timer makes.
    void retry();

signals:
    // The file is held by another program and the values wait: said once
    // per wait, however many values join it.
    void heldUp(const QString& notice);
    // A waiting value that could not be written after all.
    void failed(const QString& message);

private:
    void giveUp();

    QList<QPair<QString, QString>> waiting_;
    QTimer timer_;
    int triesLeft_ = 0;
};

} // namespace ostrilo
