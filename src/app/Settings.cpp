#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <filesystem>
#include <system_error>

#include "app/FileCommands.h"
#include "files/SafeFile.h"
#include "platform/Services.h"

namespace tessel::app {

namespace {

namespace fs = std::filesystem;

// The keys of the values in QSettings, one for each line of the file.
constexpr char kClientFolderKey[] = "ClientFolder";
constexpr char kLastYearFolderKey[] = "LastYearFolder";
constexpr char kTempFolderKey[] = "TempFolder";
constexpr char kMagnificationKey[] = "WindowMagnification";
constexpr char kForceWordKey[] = "ForceWord";
constexpr char kForceWordPadKey[] = "ForceWordPad";
constexpr char kWordProgramPathKey[] = "WordProgramPath";
constexpr char kFontShrinkKey[] = "FontShrink";
constexpr char kRecentFilesKey[] = "RecentFiles";
// What the reader made of the file, kept with the values it read and never
// written: each window that reads the file tells the user the same.
constexpr char kReadStatusKey[] = "read/status";
constexpr char kReadLineKey[] = "read/line";
constexpr char kReadMessageKey[] = "read/message";

constexpr char kPaneWidthKey[] = "ReviewPane/width";

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

std::string ss(const QString& s) {
    return s.toStdString();
}

using Lookup = std::function<QVariant(const char* key)>;

// `base` with every value that `at` has.
SettingsValues overlay(SettingsValues v, const Lookup& at) {
    const auto text = [&](const char* key, std::string& into) {
        if (const QVariant x = at(key); x.isValid()) into = ss(x.toString());
    };
    text(kClientFolderKey, v.ClientFolder);
    text(kLastYearFolderKey, v.LastYearFolder);
    text(kTempFolderKey, v.TempFolder);
    if (const QVariant x = at(kMagnificationKey); x.isValid()) v.WindowMagnification = x.toDouble();
    if (const QVariant x = at(kForceWordKey); x.isValid()) v.ForceWord = x.toBool();
    if (const QVariant x = at(kForceWordPadKey); x.isValid()) v.ForceWordPad = x.toBool();
    text(kWordProgramPathKey, v.WordProgramPath);
    if (const QVariant x = at(kFontShrinkKey); x.isValid()) v.FontShrink = x.toDouble();
    if (const QVariant x = at(kRecentFilesKey); x.isValid()) {
        v.RecentFiles.clear();
        for (const QString& f : x.toStringList()) v.RecentFiles.push_back(ss(f));
    }
    return v;
}

// Every value of `v` under its key.
void put(const SettingsValues& v, const std::function<void(const char* key, const QVariant& value)>& set) {
    set(kClientFolderKey, qs(v.ClientFolder));
    set(kLastYearFolderKey, qs(v.LastYearFolder));
    set(kTempFolderKey, qs(v.TempFolder));
    set(kMagnificationKey, v.WindowMagnification);
    set(kForceWordKey, v.ForceWord);
    set(kForceWordPadKey, v.ForceWordPad);
    set(kWordProgramPathKey, qs(v.WordProgramPath));
    set(kFontShrinkKey, v.FontShrink);
    QStringList recent;
    for (const std::string& f : v.RecentFiles) recent.push_back(qs(f));
    set(kRecentFilesKey, recent);
}

// QSettings' reader of the positional file: the file's own parser, whose
// corrections and messages stay exactly as they were.
bool readPositional(QIODevice& device, QSettings::SettingsMap& map) {
    const QByteArray bytes = device.read(static_cast<qint64>(kSettingsFileMaxBytes) + 1);
    if (static_cast<size_t>(bytes.size()) > kSettingsFileMaxBytes) return false;
    const auto* file = qobject_cast<const QFile*>(&device);
    const std::string name =
        file ? platform::ToPath(file->fileName()).string() : std::string(kSettingsFileName);
    // Over blank values, so that what the file leaves empty sets nothing: an
    // empty folder line keeps the window's default folder. The other values'
    // defaults are the blank ones.
    SettingsValues v;
    const SettingsReadResult r =
        ParseSettings(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), v, name);
    put(v, [&map](const char* key, const QVariant& value) { map.insert(QString::fromLatin1(key), value); });
    for (const char* folder : {kClientFolderKey, kLastYearFolderKey, kTempFolderKey})
        if (map.value(QString::fromLatin1(folder)).toString().isEmpty())
            map.remove(QString::fromLatin1(folder));
    map.insert(QString::fromLatin1(kReadStatusKey), static_cast<int>(r.status));
    map.insert(QString::fromLatin1(kReadLineKey), r.failedLine);
    map.insert(QString::fromLatin1(kReadMessageKey), qs(r.message));
    return true;
}

// QSettings' writer of the positional file: the same bytes as ever.
bool writePositional(QIODevice& device, const QSettings::SettingsMap& map) {
    const SettingsValues v =
        overlay(SettingsValues{}, [&map](const char* key) { return map.value(QString::fromLatin1(key)); });
    const std::string bytes = SettingsBytes(v);
    return device.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

QSettings::Format positionalFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), readPositional, writePositional);
    return format;
}

// A file the program reads: a regular file (or a link to one) of sensible
// size. Anything else (a pipe would hang the start) is never opened.
bool plainFile(const QString& path, size_t maxBytes) {
    std::error_code ec;
    const fs::path p = platform::ToPath(path);
    if (!fs::is_regular_file(p, ec) || ec) return false;
    const std::uintmax_t size = fs::file_size(p, ec);
    return !ec && size <= maxBytes;
}

bool plainOrMissing(const QString& path, size_t maxBytes) {
    std::error_code ec;
    const fs::file_status st = fs::status(platform::ToPath(path), ec);
    return st.type() == fs::file_type::not_found || (!ec && plainFile(path, maxBytes));
}

bool usablePaneWidth(int width) {
    return width >= kLeastPaneWidth && width <= kMostPaneWidth;
}

}  // namespace

Settings::Settings(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("settings"));
}

Settings::~Settings() = default;

void Settings::update(const std::function<void(SettingsValues&)>& edit) {
    SettingsValues next = values_;
    edit(next);
    if (next == values_) return;
    values_ = std::move(next);
    emit changed();
}

void Settings::setReviewPaneWidth(int width) {
    if (width == reviewPaneWidth_) return;
    reviewPaneWidth_ = width;
    emit changed();
}

bool Settings::open() {
    file_ = std::make_unique<QSettings>(path_, positionalFormat());
    if (file_->status() == QSettings::NoError) return true;
    file_.reset();
    return false;
}

SettingsReadResult Settings::read(const QString& path) {
    const SettingsValues before = values_;
    const int widthBefore = reviewPaneWidth_;
    path_ = path;
    file_.reset();
    SettingsReadResult r;
    if (plainFile(path, kSettingsFileMaxBytes) && open()) {
        values_ =
            overlay(values_, [this](const char* key) { return file_->value(QString::fromLatin1(key)); });
        r.status = static_cast<SettingsReadResult::Status>(
            file_->value(QString::fromLatin1(kReadStatusKey)).toInt());
        r.failedLine = file_->value(QString::fromLatin1(kReadLineKey)).toInt();
        r.message = ss(file_->value(QString::fromLatin1(kReadMessageKey)).toString());
    } else {
        // A file to make, or one that is not read: the file's reader says
        // which in its words, and makes a missing one (and its folders) with
        // the values held, private to the user.
        r = ReadSettingsFile(platform::ToPath(path), values_);
        if (r.status == SettingsReadResult::Status::Created) open();
    }
    read_ = values_;
    readLayout();
    if (values_ != before || reviewPaneWidth_ != widthBefore) emit changed();
    return r;
}

QString Settings::write() {
    if (path_.isEmpty()) return {};
    writeLayout();
    const fs::path p = platform::ToPath(path_);
    const auto cannot = [&p](const QString& why) {
        return QStringLiteral("Cannot save \"") + QString::fromStdString(p.string()) +
               QStringLiteral("\": ") + why;
    };
    std::error_code ec;
    if (!fs::is_directory(p.parent_path(), ec))
        return cannot(QStringLiteral("the folder \"") + QString::fromStdString(p.parent_path().string()) +
                      QStringLiteral("\" does not exist"));
    const fs::file_status st = fs::status(p, ec);
    const bool existed = fs::exists(st);
    if (existed && fs::is_directory(st)) return cannot(QStringLiteral("a folder has that name"));
    if (existed && !fs::is_regular_file(st)) return cannot(QStringLiteral("it is not a regular file"));
    // Refused as every file of the program is, whoever runs it.
    if (existed && (st.permissions() & fs::perms::owner_write) == fs::perms::none)
        return cannot(QStringLiteral("the file is read-only"));
    if (!file_ && !open()) return cannot(QStringLiteral("it cannot be read"));
    // What the file holds now, which another window may have written since;
    // a file that is gone counts as it was read here.
    file_->sync();
    SettingsValues onDisk = read_;
    if (file_->contains(QString::fromLatin1(kRecentFilesKey)))
        onDisk = overlay(read_, [this](const char* key) { return file_->value(QString::fromLatin1(key)); });
    put(SettingsToWrite(read_, values_, onDisk),
        [this](const char* key, const QVariant& value) { file_->setValue(QString::fromLatin1(key), value); });
    file_->sync();
    if (file_->status() != QSettings::NoError)
        return cannot(
            QStringLiteral("it could not be written (the file or its folder may be read-only, or the "
                           "disk full)"));
    // A file made anew here holds the same private paths as the one it
    // replaces.
    if (!existed) QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
}

QString Settings::layoutPath() const {
    return QFileInfo(path_).dir().filePath(QString::fromLatin1(kLayoutFileName));
}

void Settings::readLayout() {
    int width = 0;
    const QString layout = layoutPath();
    if (plainOrMissing(layout, kSettingsFileMaxBytes))
        width = QSettings(layout, QSettings::IniFormat).value(QString::fromLatin1(kPaneWidthKey)).toInt();
    if (!usablePaneWidth(width)) {
        // Stored by an older version in a file of its own.
        QFile old(QFileInfo(path_).dir().filePath(QString::fromLatin1(kOldPaneWidthFileName)));
        if (plainFile(old.fileName(), kSettingsFileMaxBytes) && old.open(QIODevice::ReadOnly))
            width = QString::fromLatin1(old.readLine(32)).trimmed().toInt();
    }
    if (usablePaneWidth(width)) reviewPaneWidth_ = width;
}

void Settings::writeLayout() {
    if (!usablePaneWidth(reviewPaneWidth_)) return;
    const QString layout = layoutPath();
    // Losing the width is no loss worth a message.
    if (!QFileInfo(layout).dir().exists() || !plainOrMissing(layout, kSettingsFileMaxBytes)) return;
    QSettings file(layout, QSettings::IniFormat);
    file.setValue(QString::fromLatin1(kPaneWidthKey), reviewPaneWidth_);
    file.sync();
    // The older version's file is taken over.
    if (file.status() == QSettings::NoError)
        QFile::remove(QFileInfo(path_).dir().filePath(QString::fromLatin1(kOldPaneWidthFileName)));
}

}  // namespace tessel::app
