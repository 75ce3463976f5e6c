// The user's settings while the window runs: the values of the settings file
// (the folders, the magnification, the word processor choice, the font
// reduction, the recent files) and the window's layout (the Review pane's
// width). Everyone reads them here and changes them through update(); each
// change that alters a value is told once through `changed`, on which the
// menus and the panes follow. The file is touched at two moments only: read
// at start-up and written when the window closes.
//
// Both files are QSettings files in the settings folder:
// - "tessel_19.ini" in its own positional format (one value a line, no keys,
//   Windows-1252, CR LF; app/SettingsFile.h), registered with QSettings, so
//   that the file of every earlier version reads as it always did and is
//   written byte for byte as before;
// - "tessel_19_layout.ini", an ordinary INI file with keys, for what the
//   positional file has no line for (a new line there would shift the
//   values of every older file). The Review pane's width stood in
//   "review_pane.ini" before; it is read from there until it is written here.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "app/SettingsFile.h"

class QSettings;

namespace tessel::app {

inline constexpr const char* kLayoutFileName = "tessel_19_layout.ini";
// Where older versions kept the Review pane's width (a number on one line).
inline constexpr const char* kOldPaneWidthFileName = "review_pane.ini";
// The widths a stored pane width may have; anything else is no width.
inline constexpr int kLeastPaneWidth = 200;
inline constexpr int kMostPaneWidth = 4000;

class Settings : public QObject {
    Q_OBJECT
public:
    explicit Settings(QObject* parent = nullptr);
    ~Settings() override;

    const SettingsValues& values() const { return values_; }
    // Changes the values held; `changed` once when they differ afterwards.
    void update(const std::function<void(SettingsValues&)>& edit);

    // The width the user gave the Review pane beside the page; 0: none yet.
    int reviewPaneWidth() const { return reviewPaneWidth_; }
    void setReviewPaneWidth(int width);

    // Start-up: reads the settings file `path` over the values held (the
    // defaults), and the layout file beside it. A missing settings file is
    // created with the values held (its folder too); a file that is not a
    // plain file of sensible size is not read. The result says what the user
    // should be told (the same messages as the file's reader).
    SettingsReadResult read(const QString& path);
    // Closing: writes what this window changed over what the file holds now
    // (another window may have written it since it was read; see
    // SettingsToWrite), and the layout file. The settings folder is not made
    // here. Gives the message for the user when the settings file could not
    // be written, else an empty text.
    QString write();
    // The settings file read (empty before read()).
    const QString& path() const { return path_; }

signals:
    void changed();

private:
    // Opens the settings file through QSettings (which reads it).
    bool open();
    QString layoutPath() const;
    void readLayout();
    void writeLayout();

    SettingsValues values_;
    SettingsValues read_;  // as read at start-up
    int reviewPaneWidth_ = 0;
    QString path_;
    std::unique_ptr<QSettings> file_;
};

}  // namespace tessel::app
