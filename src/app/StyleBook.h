// The style book (layouts/stylebook.qss), compiled into the program.
#pragma once

#include <QString>

namespace tessel::app {

// The style sheet text of the style book.
QString StyleBook();

}  // namespace tessel::app
