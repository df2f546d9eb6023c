/*
 * Defines the lifecycle log category; only warnings and worse show by default.
 */
#include "platform/lifecycle.h"

Q_LOGGING_CATEGORY(lcLifecycle, "lumvane.lifecycle", QtWarningMsg)
