#pragma once

#include <QLoggingCategory>

// Lines that trace screens and models being freed. They are for a developer chasing a leak or a screen that lives too
// long, so they stay out of the log unless asked for: QT_LOGGING_RULES="lumvane.lifecycle.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcLifecycle)
