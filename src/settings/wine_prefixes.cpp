// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/wine_prefixes.h"

#include "base/folder_files.h"
#include "base/name_text.h"
#include "base/paths.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace ostrilo {
namespace {

// A tool's settings file is a few kilobytes; a larger one is not what we
// look for, and reading it whole would only cost time.
constexpr qint64 kSettingsFileLimit = 4 * 1024 * 1024;

// An unset variable and an empty one both come back as empty text, and the callers treat them
// alike.
QString environmentPath(const char* name) {
    return textFromBytes(qgetenv(name));
}

// The file's bytes, or none when it cannot be read or is too large to be a
// tool's settings.
QByteArray fileBytes(const QString& path) {
    if (!isReadableFile(path))
        return {};
    // O_NONBLOCK keeps the open from hanging should the path have become a FIFO since the check
    // above.
    const int fd = ::open(bytesFromText(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    QByteArray bytes;
    char buffer[65536];
    ssize_t got = 0;
    // The size is tested before each append, so the buffer can pass the limit by at most one 64
    // KiB read; that excess is what tells a too large file from one that just fits.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= kSettingsFileLimit)
        bytes.append(buffer, got);
    ::close(fd);
    // A read error drops what was already read, so the parsers never see a file cut off in the
    // middle.
    return got < 0 || bytes.size() > kSettingsFileLimit ? QByteArray() : bytes;
}

// The one test of what counts as a prefix: PrefixCollector::add() turns away any folder without a
// drive_c folder in it.
bool holdsDriveC(const QString& folder) {
    return isFolder(joinPath(folder, QStringLiteral("drive_c")));
}

// Empty sections are skipped, so a closing slash does no harm: both "/home/u/.wine" and
// "/home/u/.wine/" give ".wine".
QString lastName(const QString& path) {
    return path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
}

// A path as the tools write it into their files: "~/" means the home.
QString expandedPath(const QString& written, const QString& home) {
    if (written == QLatin1String("~"))
        return home;
    // mid(2) takes off both characters, so "~/Games/a" with the home /home/u becomes
    // /home/u/Games/a.
    if (written.startsWith(QLatin1String("~/")))
        return joinPath(home, written.mid(2));
    return written;
}

// The value of a "key: value" line of a YAML file, at any depth, its quotes
// taken off. The tools write these keys as plain scalars or quoted strings.
QStringList yamlValues(QByteArrayView text, QByteArrayView key) {
    QStringList values;
    for (QByteArrayView line : QByteArray(text.data(), text.size()).split('\n')) {
        // Trimming takes the indentation away, which is what lets a key match at any depth; it
        // also removes a carriage return at the line's end.
        line = line.trimmed();
        // The colon must follow the key directly, so "prefix" does not match a line such as
        // "prefix_command: x". The size is compared first to keep the index inside the line.
        if (!line.startsWith(key) || line.size() <= key.size() || line[key.size()] != ':')
            continue;
        QByteArrayView value = line.sliced(key.size() + 1).trimmed();
        // An unquoted value ends at a space followed by '#': "/games/a # old" gives "/games/a",
        // while "/games/a#1" stays whole. Inside quotes a '#' belongs to the value.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.sliced(1, value.size() - 2);
        else if (const qsizetype comment = value.indexOf(" #"); comment >= 0)
            value = value.first(comment).trimmed();
        // A key with nothing after it, such as one that opens a nested block, names no path.
        if (!value.isEmpty())
            values.append(textFromBytes(value));
    }
    return values;
}

// The quoted strings and braces of a Valve KeyValues file, in order; a brace
// is given as "{" or "}" with `brace` set.
struct VdfToken {
    QByteArray text;
    // Tells a real brace from a quoted string that happens to be "{" or "}", which must not change
    // the depth in steamLibraries().
    bool brace = false;
};

// A single pass over the bytes. Anything outside quotes that is neither a brace nor a // comment
// is passed over, and a string still open at the end of the text is returned as far as it goes.
QList<VdfToken> vdfTokens(QByteArrayView text) {
    QList<VdfToken> tokens;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            tokens.append({QByteArray(1, c), true});
        } else if (c == '"') {
            QByteArray word;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // The byte after a backslash is taken as it is, so an escaped quote does not end
                // the string: "a\"b" gives a"b.
                if (text[i] == '\\' && i + 1 < text.size())
                    ++i;
                word.append(text[i]);
            }
            tokens.append({word, false});
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Stops on the newline itself, which the outer loop's ++i then steps over.
            while (i < text.size() && text[i] != '\n')
                ++i;
        }
    }
    return tokens;
}

// The libraries a libraryfolders.vdf names. The file has had two forms: the
// old one gives each library as `"1" "/path"` directly in its top block, the
// new one as a block `"1" { "path" "/path" … }`.
QStringList steamLibraries(QByteArrayView text) {
    // Walks the tokens as key and value pairs while counting open braces. In "libraryfolders" {
    // "1" { "path" "/games" } } the pair "path" "/games" is met at depth 2; in the old form "1"
    // "/games" stands at depth 1.
    const QList<VdfToken> tokens = vdfTokens(text);
    QStringList libraries;
    int depth = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const VdfToken& token = tokens[i];
        if (token.brace) {
            depth += token.text == "{" ? 1 : -1;
            continue;
        }
        // A key followed by a brace opens a block and has no value of its own; the brace is left
        // for the next turn, which must count it.
        if (i + 1 >= tokens.size() || tokens[i + 1].brace)
            continue;
        const QByteArray& value = tokens[i + 1].text;
        // The digits matter because the top block can hold other pairs besides libraries. The
        // empty key is ruled out separately, as all_of is true for an empty range.
        const bool oldForm = depth == 1 && !token.text.isEmpty() &&
                             std::all_of(token.text.begin(), token.text.end(),
                                         [](char digit) { return digit >= '0' && digit <= '9'; });
        const bool newForm = depth == 2 && token.text.compare("path", Qt::CaseInsensitive) == 0;
        if ((oldForm || newForm) && value.startsWith('/'))
            libraries.append(textFromBytes(value));
        // Steps over the value as well; otherwise it would be taken for the next key and every
        // later pair would be off by one.
        ++i;
    }
    return libraries;
}

// Gathers the prefixes in the order they are offered, each real folder once. The first to offer a
// folder gives it its tool and name, so the order of calls in findWinePrefixes() decides how a
// shared folder is labelled.
class PrefixCollector {
public:
    void add(const QString& tool, const QString& name, const QString& folder) {
        if (folder.isEmpty() || !holdsDriveC(folder))
            return;
        // Compared by resolved path, so two routes to one folder through links count as the same
        // prefix.
        const QString path = resolvedPath(folder);
        if (path.isEmpty() || seen_.contains(path))
            return;
        seen_.insert(path);
        prefixes_.append({tool, name, path});
    }
    // Every subfolder of `parent` that is a prefix, named by its folder.
    void addEach(const QString& tool, const QString& parent) {
        if (parent.isEmpty())
            return;
        for (const QString& name : listSubfolders(parent))
            add(tool, name, joinPath(parent, name));
    }
    QList<WinePrefix> prefixes() const { return prefixes_; }

private:
    QList<WinePrefix> prefixes_;
    // Resolved paths already in prefixes_; the two grow together in add().
    QSet<QString> seen_;
};

// Looks in both data folders, each with its standard subfolder and any further folder that its
// data.yml names. A custom path is a parent of prefixes, not a prefix, hence addEach().
void addBottles(PrefixCollector& found, const WinePlaces& places) {
    const QString tool = QStringLiteral("Bottles");
    const QStringList dataFolders{
        joinPath(places.dataHome, QStringLiteral("bottles")),
        joinPath(places.home, QStringLiteral(".var/app/com.usebottles.bottles/data/bottles")),
    };
    for (const QString& data : dataFolders) {
        found.addEach(tool, joinPath(data, QStringLiteral("bottles")));
        for (const QString& custom :
             yamlValues(fileBytes(joinPath(data, QStringLiteral("data.yml"))), "custom_bottles_path"))
            found.addEach(tool, expandedPath(custom, places.home));
    }
}

void addLutris(PrefixCollector& found, const WinePlaces& places) {
    const QString tool = QStringLiteral("Lutris");
    for (const QString& games : {joinPath(places.configHome, QStringLiteral("lutris/games")),
                                 joinPath(places.dataHome, QStringLiteral("lutris/games"))})
        for (const QString& file : listFolderFiles(games))
            if (file.endsWith(QLatin1String(".yml")) || file.endsWith(QLatin1String(".yaml")))
                for (const QString& prefix : yamlValues(fileBytes(joinPath(games, file)), "prefix")) {
                    // Expanded before it is named, so that a bare "~" is listed under the home
                    // folder's own name.
                    const QString path = expandedPath(prefix, places.home);
                    found.add(tool, lastName(path), path);
                }
    // Comes after the games files, and finds prefixes in the Games folder that no such file
    // mentions; those already added are dropped by add().
    found.addEach(tool, joinPath(places.home, QStringLiteral("Games")));
}

// First collects the libraries, the roots themselves included, then takes the pfx folder of each
// subfolder of steamapps/compatdata. The prefix is named by that subfolder, since "pfx" would be
// the same for all.
void addSteam(PrefixCollector& found, const WinePlaces& places) {
    const QString tool = QStringLiteral("Steam Proton");
    const QStringList roots{
        joinPath(places.home, QStringLiteral(".steam/steam")),
        joinPath(places.dataHome, QStringLiteral("Steam")),
        joinPath(places.home, QStringLiteral(".local/share/Steam")),
        joinPath(places.home, QStringLiteral(".var/app/com.valvesoftware.Steam/.local/share/Steam")),
        joinPath(places.home, QStringLiteral(".var/app/com.valvesoftware.Steam/data/Steam")),
    };
    // May hold one library several times, as roots can be links to each other and both files can
    // list it; the repeats fall away in PrefixCollector::add().
    QStringList libraries;
    for (const QString& root : roots) {
        if (!isFolder(root))
            continue;
        libraries.append(root);
        for (const char* file : {"steamapps/libraryfolders.vdf", "config/libraryfolders.vdf"})
            libraries += steamLibraries(fileBytes(joinPath(root, QLatin1String(file))));
    }
    for (const QString& library : libraries) {
        const QString compatData = joinPath(library, QStringLiteral("steamapps/compatdata"));
        for (const QString& app : listSubfolders(compatData))
            found.add(tool, app, joinPath(joinPath(compatData, app), QStringLiteral("pfx")));
    }
}

} // namespace

WinePlaces winePlacesFromEnvironment() {
    WinePlaces places;
    places.home = environmentPath("HOME");
    places.dataHome = environmentPath("XDG_DATA_HOME");
    // Without a home the field stays empty, rather than becoming a path built on nothing.
    if (places.dataHome.isEmpty() && !places.home.isEmpty())
        places.dataHome = joinPath(places.home, QStringLiteral(".local/share"));
    places.configHome = environmentPath("XDG_CONFIG_HOME");
    if (places.configHome.isEmpty() && !places.home.isEmpty())
        places.configHome = joinPath(places.home, QStringLiteral(".config"));
    places.winePrefix = environmentPath("WINEPREFIX");
    places.winePrefixes = environmentPath("WINE_PREFIXES");
    return places;
}

// Asks each tool's places in turn and returns the prefixes in that order. The Wine prefix goes
// first, so it keeps that label even when it also lies in a folder searched later.
QList<WinePrefix> findWinePrefixes(const WinePlaces& places) {
    PrefixCollector found;
    const QString home = places.home;
    // With no home at all, only the variables can name anything.
    const auto inHome = [&](const char* path) {
        return home.isEmpty() ? QString() : joinPath(home, QLatin1String(path));
    };
    // The variable replaces the default instead of adding to it: with it set, ~/.wine is not
    // looked at here.
    const QString wine = places.winePrefix.isEmpty() ? inHome(".wine") : places.winePrefix;
    found.add(QStringLiteral("Wine"), lastName(wine), wine);
    found.addEach(QStringLiteral("winetricks"),
                  places.winePrefixes.isEmpty() ? joinPath(places.dataHome, QStringLiteral("wineprefixes"))
                                                : places.winePrefixes);
    addBottles(found, places);
    addLutris(found, places);
    found.addEach(QStringLiteral("PlayOnLinux"), inHome(".PlayOnLinux/wineprefix"));
    found.addEach(QStringLiteral("CrossOver"), inHome(".cxoffice"));
    addSteam(found, places);
    return found.prefixes();
}

// Follows every link to the real absolute path. Empty for an empty path or one that realpath
// cannot resolve, such as a missing folder or a dangling link, so callers use it as a test of
// existence too.
QString resolvedPath(const QString& path) {
    if (path.isEmpty())
        return {};
    // Given a null buffer, realpath allocates the result with malloc, so it has to be released
    // with free and not delete.
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(bytesFromText(path).constData(), nullptr), &std::free);
    return resolved ? textFromBytes(resolved.get()) : QString();
}

// Reads the drive letters from the entries "a:" to "z:" in dosdevices, which are usually links.
// The folders returned are resolved and the letters upper case, sorted from A to Z.
QList<WineDrive> wineDrives(const QString& prefix) {
    QList<WineDrive> drives;
    const QString devices = joinPath(prefix, QStringLiteral("dosdevices"));
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const QString folder =
            resolvedPath(joinPath(devices, QString(QLatin1Char(letter)) + QLatin1Char(':')));
        // Drops an entry that leads to something other than a folder, such as a device node.
        if (!folder.isEmpty() && isFolder(folder))
            drives.append({QChar(QLatin1Char(letter)).toUpper(), folder});
    }
    const bool hasC =
        std::any_of(drives.begin(), drives.end(), [](const WineDrive& d) { return d.letter == 'C'; });
    // The prefix's own drive_c stands in when dosdevices gives no usable C.
    if (!hasC) {
        const QString driveC = resolvedPath(joinPath(prefix, QStringLiteral("drive_c")));
        if (!driveC.isEmpty())
            drives.append({QLatin1Char('C'), driveC});
    }
    // Needed for the C added last: D, Z, C becomes C, D, Z.
    std::sort(drives.begin(), drives.end(),
              [](const WineDrive& a, const WineDrive& b) { return a.letter < b.letter; });
    return drives;
}

// Compares paths as text, and the folders from wineDrives() are resolved, so `folder` should be
// resolved as well or a link in it can hide the match. Empty when no drive holds the folder.
QString windowsPath(const QList<WineDrive>& drives, const QString& folder) {
    const WineDrive* closest = nullptr;
    for (const WineDrive& drive : drives) {
        // The slash added to the drive's folder keeps /data from claiming /database. The root is
        // tested apart, since "/" with a slash added would match nothing.
        const bool holds = drive.folder == QLatin1String("/") || folder == drive.folder ||
                           folder.startsWith(drive.folder + QLatin1Char('/'));
        // The longest folder wins: with C at /p/drive_c and Z at /, the folder /p/drive_c/Games
        // belongs to C. Between equals the earlier drive stays.
        if (holds && (!closest || drive.folder.size() > closest->folder.size()))
            closest = &drive;
    }
    if (!closest)
        return {};
    QString rest = folder.mid(closest->folder == QLatin1String("/") ? 1 : closest->folder.size() + 1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QString(closest->letter) + QStringLiteral(":\\") + rest;
}

} // namespace ostrilo
