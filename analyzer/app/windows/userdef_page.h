// The user-format editor page (TabSheet3): the check list of formats, the ten
// boxes and two options of the selected format, and the add, delete and mark
// buttons. Every change goes straight into the window's store, which the
// decoding reads as well; the file is written only when the window closes.
#pragma once

#include <QObject>
#include <array>

#include "analyzer/app/core/userdef_store.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace velmora {

class IWindowServices;
class TMyCheckBox;
class TMyLabel;

// What the user-format editor page reaches of the main window.
struct TUserDefControls {
    QListWidget& lbUserDefDecode;
    // The decoding page's choice of format: item i is format i, as on the list.
    QComboBox& cmbUserDefDecode;
    const std::array<QLineEdit*, 10>& EditorEdits;  // Edit9 .. Edit18 by Tag 0..9
    TMyCheckBox& CheckBox3;                         // least significant bit first
    TMyCheckBox& CheckBox4;                         // skip a pulse pair that is neither bit
    TMyLabel& MyLabel1;                             // how many groups the division text gives
    QToolButton& FlatSpeedButton3;                  // add
    QToolButton& FlatSpeedButton4;                  // delete, once confirmed
    QToolButton& FlatSpeedButton5;                  // mark all (Tag 1)
    QToolButton& FlatSpeedButton6;                  // clear all (Tag 0)
    TUserDefStore& FUserDefs;                       // the store as it is written at close
};

class TUserDefPage : public QObject {
public:
    TUserDefPage(const TUserDefControls& controls, IWindowServices& services, QObject* parent);

    void SyncUserDefLists();                          // both lists as long as the store
    void lbUserDefDecodeClick();                      // the selected format into the editor
    void Edit14Change(QLineEdit* sender);             // one edited field into the selected format
    void CheckBox3Click();
    void CheckBox4Click();
    void FlatSpeedButton3Click();                     // adds a format
    void FlatSpeedButton4Click();                     // deletes the selected format, once confirmed
    void FlatSpeedButton5Click(QToolButton* sender);  // every mark set (Tag 1) or cleared (Tag 0)
    // The selected item of lbUserDefDecode, -1 for none.
    int UserDefSelection() const;

private:
    const TUserDefControls c_;
    IWindowServices& services_;
    bool loading_ = false;  // the editor is being filled from a record
};

}  // namespace velmora
