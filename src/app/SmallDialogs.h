// Options-menu commands that need no dialog of their own: the three default
// file locations, Insert Today, and the clean-up of the temporary rich-text
// files when the program closes.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <string>

#include "app/SettingsFile.h"
#include "platform/FileDialogs.h"

class QWidget;

namespace tessel::app {

// The title of the folder chooser for a Default File Locations item (Tag 0
// client files, 1 last year's files, 2 temporary files); empty for others.
std::string DefaultFileLocationTitle(int tag);

// Shows the folder chooser of the item with `tag`, starting at the folder
// held in `settings`; the choice takes effect at once. True when a folder was
// chosen.
bool DefaultFileLocation(int tag, SettingsValues& settings, platform::FileDialogs& dialogs);

// The United States short date: month/day/year, four-digit year ("3/15/2020").
QString ShortDate(const QDate& date);

// Replaces the whole text of `focus` by the date when it is a single-line
// edit field; any other control is left alone. True when it did.
bool InsertToday(QWidget* focus, const QDate& today = QDate::currentDate());

// Whether `name` matches `mask` ('*' any run, '?' one character), without
// regard to case as the program's file names have always been matched.
bool MatchesMask(const std::string& name, const std::string& mask);

// Deletes the files of `folder` whose names match `mask`. A file that cannot
// be deleted is reported by a warning "Unable to delete " + its name and
// kept; the others are still deleted. A file without write permission counts
// as one that cannot be deleted, whoever runs the program.
void DeleteTemps(const std::string& folder, const std::string& mask, platform::FileDialogs& dialogs);

}  // namespace tessel::app
