// Settings file (values of the main window's setting controls) and language
// file (captions of its check boxes, menu items and labels). Both work on the
// window's component list: its controls and menu items in the order they are
// defined, found by objectName (compared byte for byte, letter case included).
//
// Which Qt control is which kind of control:
//   settings file                       value lines
//     QDoubleSpinBox  float spin edit     its text, as shown
//     QSpinBox        integer spin edit   its text, as shown
//     QLineEdit       edit                its text
//     QComboBox       combo box           its current text
//     QCheckBox       check box           "On" or "Off"
//     QAction         menu item with an automatic check mark: a checkable
//                     action ("On" or "Off"). A checkable action whose
//                     check mark the code keeps sets the dynamic property
//                     "autoCheck" to false and is not stored.
//     QPlainTextEdit  memo                "__CLEAR__", then every line
//   A QComboBox with the dynamic property "extendedCombo" set to true is the
//   extended combo box (a list of pictures), which is not stored.
//   language file                       value lines
//     QCheckBox       check box           its caption
//     QAction         menu item           its caption; a separator is "-"
//     QLabel          label               its caption
//   A caption or text with line breaks is written as several value lines.
//   Every other object is neither written nor read.
//
// Values are applied through the controls: a spin box gets the number its
// text holds (clamped to its limits; a text that is no number leaves it as
// it is), a combo box that cannot be edited selects the item with that text
// if it has one. A control is set only when the new value differs, so its
// change signal (valueChanged, textChanged, toggled, ...) fires exactly
// then. A memo section is folded into the memo's lines first and the memo
// set once. A caption "-" makes a menu item a separator and any other
// caption makes it an ordinary item.
#pragma once

#include <string>
#include <vector>

#include "files/zk3loadsave_sections.h"

class QObject;

enum class TSettingsFileKind { Settings, Language };

// Writes the file, replacing it atomically. False, with a Slovak reason,
// when it could not be written; an earlier file is then left whole.
bool SaveSettings(const std::vector<QObject *> &Components, const std::string &fName = CfgFile,
                  std::string *error = nullptr);
bool SaveLNG(const std::vector<QObject *> &Components, const std::string &fName = LngFile,
             std::string *error = nullptr);

// Reads the file and applies it. A missing file or one of fewer than three
// lines changes nothing and is no error; lines for unknown names are skipped.
// False, with a Slovak reason, only when an existing file cannot be read.
bool LoadSettings(const std::vector<QObject *> &Components, const std::string &fName = CfgFile,
                  std::string *error = nullptr);
bool LoadLNG(const std::vector<QObject *> &Components, const std::string &fName = LngFile,
             std::string *error = nullptr);

// Appends the section of one control (name line and value lines) when the
// control is of a kind the file stores.
void SaveObject(QObject *Component, TSettingsFileKind kind, std::vector<std::string> &List);

// Applies one value line to every control of the file's kinds named
// CompName. Returns whether such a control was found.
bool SetComponent(const std::vector<QObject *> &Components, const std::string &CompName,
                  const std::string &Parameter, TSettingsFileKind kind);

// Applies all value lines of one section, in order (a memo is set once).
bool SetComponentLines(const std::vector<QObject *> &Components, const std::string &CompName,
                       const std::vector<std::string> &Lines, TSettingsFileKind kind);
