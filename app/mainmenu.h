// Addresses copied to the clipboard by the help menu.
#pragma once

extern const char *const HelpWebAddress;
extern const char *const HelpVideoAddress;
