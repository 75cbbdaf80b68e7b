/*
 * Writes and reads settings and language files by walking the window's component list. Saving puts
 * the header line first, then one section for each named object of a kind the file stores, with
 * value lines from AddValue or AddCaption. The whole list goes to WriteTextLines. Loading splits
 * the file into sections and passes each section to SetComponentLines, which applies its lines
 * through ApplyLines to every stored object of that name. The setters compare with the current
 * value first, so a control changes, and signals, only when the value differs.
 */
#include "files/zk3loadsave_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "files/textfile.h"

namespace {

// Both directions convert through UTF-8, so names and texts keep non-ASCII letters byte for byte.
std::string Utf8(const QString &s) { return s.toStdString(); }
QString Q(const std::string &s) { return QString::fromStdString(s); }

// Used to match "ON" and "__CLEAR__" in any letter case; only ASCII letters change.
std::string AsciiUpper(std::string s) {
  for (char &c : s)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool IsAutoCheckAction(const QObject *o) {
  const auto *a = qobject_cast<const QAction *>(o);
  if (!a || !a->isCheckable())
    return false;
  // Without the autoCheck property the action is stored; only a false value keeps it out.
  const QVariant autoCheck = a->property("autoCheck");
  return !autoCheck.isValid() || autoCheck.toBool();
}

bool IsStoredCombo(const QObject *o) {
  return qobject_cast<const QComboBox *>(o) && !o->property("extendedCombo").toBool();
}

// Save and Load both filter through this, so an object of a kind the file does not store is
// ignored even when its name matches.
bool Handles(const QObject *o, TSettingsFileKind kind) {
  if (!o)
    return false;
  if (kind == TSettingsFileKind::Language)
    return qobject_cast<const QCheckBox *>(o) || qobject_cast<const QAction *>(o) ||
           qobject_cast<const QLabel *>(o);
  return qobject_cast<const QDoubleSpinBox *>(o) || qobject_cast<const QSpinBox *>(o) ||
         qobject_cast<const QLineEdit *>(o) || IsStoredCombo(o) ||
         qobject_cast<const QCheckBox *>(o) || IsAutoCheckAction(o) ||
         qobject_cast<const QPlainTextEdit *>(o);
}

// The memo's lines; an empty memo has none.
QStringList MemoLines(const QPlainTextEdit *memo) {
  QStringList lines;
  const QTextDocument *doc = memo->document();
  // An empty document still holds one empty block, which would otherwise read as one empty line.
  if (doc->isEmpty())
    return lines;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    lines << b.text();
  return lines;
}

// The number a spin box text holds, without the box's prefix and suffix.
QString SpinNumberText(const QString &prefix, const QString &suffix, QString text) {
  // A prefix or suffix is removed only where it is present: suffix " mm" and text "2.5 mm" give
  // "2.5".
  if (!prefix.isEmpty() && text.startsWith(prefix))
    text.remove(0, prefix.size());
  if (!suffix.isEmpty() && text.endsWith(suffix))
    text.chop(suffix.size());
  return text.trimmed();
}

void SetDoubleSpin(QDoubleSpinBox *box, const QString &text) {
  double v;
  // The special value text stands for the minimum, which is the value the box shows it for.
  if (!box->specialValueText().isEmpty() && text == box->specialValueText()) {
    v = box->minimum();
  } else {
    bool ok = false;
    // The C locale reads '.' as the decimal point whatever the user's locale; infinity and NaN are
    // refused.
    v = QLocale::c().toDouble(SpinNumberText(box->prefix(), box->suffix(), text), &ok);
    if (!ok || !std::isfinite(v))
      return; // no number: the box keeps its value
  }
  box->setValue(v); // clamps, rounds to the box's decimals, signals only on change
}

void SetIntSpin(QSpinBox *box, const QString &text) {
  qlonglong v;
  if (!box->specialValueText().isEmpty() && text == box->specialValueText()) {
    v = box->minimum();
  } else {
    bool ok = false;
    v = QLocale::c().toLongLong(SpinNumberText(box->prefix(), box->suffix(), text), &ok);
    if (!ok)
      return;
  }
  // Clamping in 64 bits before the cast keeps a value beyond int from wrapping: "99999999999" in a
  // box of 0 to 100 sets 100.
  v = std::clamp<qlonglong>(v, box->minimum(), box->maximum());
  box->setValue(static_cast<int>(v));
}

void SetCombo(QComboBox *combo, const QString &text) {
  // The match is exact and case-sensitive. A non-editable box with no such item keeps its
  // selection; an editable one takes the text as its edit text.
  const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0 && index != combo->currentIndex())
    combo->setCurrentIndex(index);
  if (combo->isEditable() && combo->currentText() != text)
    combo->setEditText(text);
}

void SetChecked(QObject *o, bool on) {
  if (auto *check = qobject_cast<QCheckBox *>(o)) {
    if (check->isChecked() != on)
      check->setChecked(on);
  } else if (auto *action = qobject_cast<QAction *>(o)) {
    if (action->isChecked() != on)
      action->setChecked(on);
  }
}

void SetMemo(QPlainTextEdit *memo, const std::vector<std::string> &values) {
  const QStringList before = MemoLines(memo);
  QStringList lines = before;
  for (const std::string &v : values) {
    // "__CLEAR__" in any letter case empties the lines gathered so far, and other values are
    // appended to the memo's current lines. So memo "a" with "__CLEAR__","x" becomes "x", while a
    // section without it adds to what is there.
    if (AsciiUpper(v) == "__CLEAR__")
      lines.clear();
    else
      lines << Q(v);
  }
  if (lines.size() == 1 && lines[0].isEmpty())
    lines.clear(); // one empty line is an empty memo
  // Comparing with the lines before means the memo is set at most once per section.
  if (lines != before)
    memo->setPlainText(lines.join('\n'));
}

void SetCaption(QObject *o, const QString &text) {
  if (auto *check = qobject_cast<QCheckBox *>(o)) {
    if (check->text() != text)
      check->setText(text);
  } else if (auto *label = qobject_cast<QLabel *>(o)) {
    if (label->text() != text)
      label->setText(text);
  } else if (auto *action = qobject_cast<QAction *>(o)) {
    // "-" makes the item a separator, which carries no text.
    const bool separator = text == "-";
    // The separator flag is set before the text, so a separator is left with empty text.
    if (action->isSeparator() != separator)
      action->setSeparator(separator);
    const QString caption = separator ? QString() : text;
    if (action->text() != caption)
      action->setText(caption);
  }
}

void SetValue(QObject *o, const std::string &value) {
  const QString text = Q(value);
  if (auto *dspin = qobject_cast<QDoubleSpinBox *>(o))
    SetDoubleSpin(dspin, text);
  else if (auto *spin = qobject_cast<QSpinBox *>(o))
    SetIntSpin(spin, text);
  else if (auto *edit = qobject_cast<QLineEdit *>(o)) {
    if (edit->text() != text)
      edit->setText(text);
  } else if (auto *combo = qobject_cast<QComboBox *>(o))
    SetCombo(combo, text);
  else
    SetChecked(o, AsciiUpper(value) == "ON");
}

void ApplyLines(QObject *o, const std::vector<std::string> &lines, TSettingsFileKind kind) {
  if (kind == TSettingsFileKind::Settings) {
    // Only the settings file stores memos, and a memo takes the whole section at once.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(o)) {
      SetMemo(memo, lines);
      return;
    }
  }
  // Each value line on its own: the last one of a section wins.
  for (const std::string &line : lines) {
    if (kind == TSettingsFileKind::Language)
      SetCaption(o, Q(line));
    else
      SetValue(o, line);
  }
}

void AddText(std::vector<std::string> &List, const QString &text) {
  // Every line break starts a new value line, so one text may give several.
  for (std::string &line : SplitAtLineBreaks(Utf8(text)))
    List.push_back(std::move(line));
}

void AddValue(QObject *o, std::vector<std::string> &List) {
  // QAbstractSpinBox covers both spin kinds. Their text is stored as shown, prefix and suffix
  // included, and SpinNumberText strips these again when loading.
  if (auto *spin = qobject_cast<QAbstractSpinBox *>(o))
    AddText(List, spin->text());
  else if (auto *edit = qobject_cast<QLineEdit *>(o))
    AddText(List, edit->text());
  else if (auto *combo = qobject_cast<QComboBox *>(o))
    AddText(List, combo->currentText());
  else if (auto *check = qobject_cast<QCheckBox *>(o))
    List.push_back(check->isChecked() ? "On" : "Off");
  else if (auto *action = qobject_cast<QAction *>(o))
    List.push_back(action->isChecked() ? "On" : "Off");
  else if (auto *memo = qobject_cast<QPlainTextEdit *>(o)) {
    // Writing "__CLEAR__" first makes loading replace the memo's lines instead of appending to
    // them; an empty memo writes only this line.
    List.push_back("__CLEAR__");
    for (const QString &line : MemoLines(memo))
      List.push_back(Utf8(line));
  }
}

void AddCaption(QObject *o, std::vector<std::string> &List) {
  if (auto *check = qobject_cast<QCheckBox *>(o))
    AddText(List, check->text());
  else if (auto *label = qobject_cast<QLabel *>(o))
    AddText(List, label->text());
  else if (auto *action = qobject_cast<QAction *>(o))
    AddText(List, action->isSeparator() ? QString("-") : action->text());
}

bool Save(const std::vector<QObject *> &Components, TSettingsFileKind kind,
          const std::string &fName, std::string *error) {
  std::vector<std::string> list{kind == TSettingsFileKind::Settings ? CfgHeaderLine
                                                                      : LngHeaderLine};
  for (QObject *o : Components)
    SaveObject(o, kind, list);
  return WriteTextLines(fName, list, error);
}

bool Load(const std::vector<QObject *> &Components, TSettingsFileKind kind,
          const std::string &fName, std::string *error) {
  // A missing file is no error, and a read failure returns before any control is touched.
  if (!FileExists(fName))
    return true;
  std::vector<std::string> lines;
  if (!ReadTextLines(fName, lines, error))
    return false;
  // Sections are applied in file order, so a name that comes back is applied again with its later
  // lines.
  for (const TSettingsSection &section : SplitSettingsSections(lines))
    SetComponentLines(Components, section.Name, section.Lines, kind);
  return true;
}

} // namespace

void SaveObject(QObject *Component, TSettingsFileKind kind, std::vector<std::string> &List) {
  // An object without an objectName is skipped, since loading could not find it again.
  if (!Handles(Component, kind) || Component->objectName().isEmpty())
    return;
  List.push_back(NameLine(Utf8(Component->objectName())));
  if (kind == TSettingsFileKind::Settings)
    AddValue(Component, List);
  else
    AddCaption(Component, List);
}

bool SetComponentLines(const std::vector<QObject *> &Components, const std::string &CompName,
                       const std::vector<std::string> &Lines, TSettingsFileKind kind) {
  if (CompName.empty())
    return false;
  // objectName is compared as UTF-8 bytes, letter case included, and every matching object gets
  // the lines, not only the first.
  const QByteArray name = QByteArray::fromStdString(CompName);
  bool found = false;
  for (QObject *o : Components) {
    if (!Handles(o, kind) || o->objectName().toUtf8() != name)
      continue;
    found = true;
    ApplyLines(o, Lines, kind);
  }
  return found;
}

bool SetComponent(const std::vector<QObject *> &Components, const std::string &CompName,
                  const std::string &Parameter, TSettingsFileKind kind) {
  // The single line goes through SetComponentLines, so a memo gets it appended to its current
  // lines.
  return SetComponentLines(Components, CompName, {Parameter}, kind);
}

bool SaveSettings(const std::vector<QObject *> &Components, const std::string &fName,
                  std::string *error) {
  return Save(Components, TSettingsFileKind::Settings, fName, error);
}

bool SaveLNG(const std::vector<QObject *> &Components, const std::string &fName,
             std::string *error) {
  return Save(Components, TSettingsFileKind::Language, fName, error);
}

bool LoadSettings(const std::vector<QObject *> &Components, const std::string &fName,
                  std::string *error) {
  return Load(Components, TSettingsFileKind::Settings, fName, error);
}

bool LoadLNG(const std::vector<QObject *> &Components, const std::string &fName,
             std::string *error) {
  return Load(Components, TSettingsFileKind::Language, fName, error);
}
