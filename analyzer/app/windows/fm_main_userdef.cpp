// The user-format editor page: the check list of formats, the ten boxes and
// two options of the selected format, and the add, delete and mark buttons.
// Every change goes straight into the window's store, which the decoding
// reads as well; the file is written only when the window closes.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/legacy_text_validator.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/userdef_editor.h"
#include "analyzer/app/windows/window_services.h"

namespace velmora {

namespace {

constexpr int kNameTag = 8;
constexpr int kDivisionTag = 9;
constexpr size_t kNameMaxBytes = kUserDefNameSize - 1;
constexpr size_t kDivisionMaxBytes = kUserDefDivisionSize - 1;

QString FormatName(const TUserDefStore& store, int i)
{
    const std::optional<TUserDefFormat> format = store.Format(i);
    return format ? UserDefNameText(format->NameBytes()) : QString();
}

// A select from the program: no handler runs; the caller loads the editor.
void SelectItem(QListWidget* list, int row)
{
    const QSignalBlocker block(list);
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        list->setCurrentRow(-1, QItemSelectionModel::Clear);
        list->clearSelection();
    }
}

}  // namespace

void TfmMain::BindUserDefEditor()
{
    lbUserDefDecode->setSelectionMode(QAbstractItemView::SingleSelection);
    lbUserDefDecode->setItemDelegate(new TUserDefListDelegate(lbUserDefDecode));
    // A mark toggled on the list decides automatic decoding at once; it
    // reaches the record only through a click on the item.
    connect(lbUserDefDecode, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        FUserDefs.SetMark(lbUserDefDecode->row(item), item->checkState() == Qt::Checked);
    });
    // Moving the selection, with the mouse or the keys, loads the format; so
    // does a click on the selected item (after its mark toggled, if it did).
    connect(lbUserDefDecode, &QListWidget::itemSelectionChanged, this, [this] { lbUserDefDecodeClick(); });
    // A click on an item's check box selects the item as well.
    connect(lbUserDefDecode, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!item->isSelected()) SelectItem(lbUserDefDecode, lbUserDefDecode->row(item));
        lbUserDefDecodeClick();
    });

    for (QLineEdit* edit : EditorEdits)
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { Edit14Change(edit); });
    for (const int tag : {kNameTag, kDivisionTag})
        EditorEdits[static_cast<size_t>(tag)]->setValidator(new TLegacyTextValidator(EditorEdits[static_cast<size_t>(tag)]));
    CheckBox3->OnClick = [this](TMyCheckBox*) { CheckBox3Click(); };
    CheckBox4->OnClick = [this](TMyCheckBox*) { CheckBox4Click(); };
    connect(FlatSpeedButton3, &QToolButton::clicked, this, [this] { FlatSpeedButton3Click(); });
    connect(FlatSpeedButton4, &QToolButton::clicked, this, [this] { FlatSpeedButton4Click(); });
    for (QToolButton* button : {FlatSpeedButton5, FlatSpeedButton6})
        connect(button, &QToolButton::clicked, this, [this, button] { FlatSpeedButton5Click(button); });
}

int TfmMain::UserDefSelection() const
{
    const QList<QListWidgetItem*> selected = lbUserDefDecode->selectedItems();
    return selected.isEmpty() ? -1 : lbUserDefDecode->row(selected.first());
}

void TfmMain::SyncUserDefLists()
{
    const int n = FUserDefs.Count();

    // The combo: a choice that no longer exists leaves no choice, and new
    // items do not choose one of themselves.
    const int chosen = cmbUserDefDecode->currentIndex();
    while (cmbUserDefDecode->count() > n) cmbUserDefDecode->removeItem(cmbUserDefDecode->count() - 1);
    while (cmbUserDefDecode->count() < n) cmbUserDefDecode->addItem(QString());
    const int keep = chosen < n ? chosen : -1;
    if (cmbUserDefDecode->currentIndex() != keep) cmbUserDefDecode->setCurrentIndex(keep);
    for (int i = 0; i < n; ++i) {
        const QString name = FormatName(FUserDefs, i);
        if (cmbUserDefDecode->itemText(i) != name) cmbUserDefDecode->setItemText(i, name);
    }
    cmbUserDefDecode->update();

    // The check list: new items take their record's AutoDecode as their mark.
    {
        const QSignalBlocker block(lbUserDefDecode);
        while (lbUserDefDecode->count() > n) delete lbUserDefDecode->takeItem(lbUserDefDecode->count() - 1);
        while (lbUserDefDecode->count() < n) {
            const int i = lbUserDefDecode->count();
            const bool mark = FUserDefs.Format(i)->AutoDecode != 0;
            auto* item = new QListWidgetItem;
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(mark ? Qt::Checked : Qt::Unchecked);
            lbUserDefDecode->addItem(item);
            FUserDefs.SetMark(i, mark);
        }
        for (int i = 0; i < n; ++i) {
            const QString name = FormatName(FUserDefs, i);
            QListWidgetItem* item = lbUserDefDecode->item(i);
            if (item->text() != name) item->setText(name);
        }
    }
    lbUserDefDecode->viewport()->update();
}

void TfmMain::lbUserDefDecodeClick()
{
    // The item's mark goes into the record first; without a selection the
    // editor shows a zero record that is not stored.
    const int selected = UserDefSelection();
    const TUserDefFormat format = FUserDefs.SelectFormat(selected);
    const int32_t timings[8] = {format.LeadMark, format.LeadSpace, format.LeadTolerance, format.ZeroMark,
                                format.ZeroSpace, format.OneMark,        format.OneSpace,      format.BitTolerance};
    QString texts[10];
    for (int tag = 0; tag < 8; ++tag) texts[tag] = QString::number(timings[tag]);
    texts[kNameTag] = UserDefNameText(format.NameBytes());
    texts[kDivisionTag] = UserDefNameText(format.DivisionBytes());

    // Each box's change handler runs as it would for the new text, but stores
    // nothing: the record already holds these values, and a shown text may
    // not give back the exact bytes it came from.
    loadingUserDef_ = true;
    for (const int tag : {kNameTag, 0, 1, 2, 3, 4, 5, 6, 7, kDivisionTag}) {
        QLineEdit* edit = EditorEdits[static_cast<size_t>(tag)];
        {
            const QSignalBlocker block(edit);
            edit->setText(texts[tag]);
        }
        Edit14Change(edit);
    }
    loadingUserDef_ = false;
    CheckBox3->SetCheck(format.LsbFirst != 0);
    CheckBox4->SetCheck(format.IgnoreErrors != 0);
}

void TfmMain::Edit14Change(QLineEdit* sender)
{
    const int selected = UserDefSelection();
    if (!FUserDefs.IsIndex(selected)) return;
    const int tag = sender->property("Tag").toInt();
    const QString text = sender->text();
    if (!loadingUserDef_) {
        std::string value;
        if (tag == kNameTag)
            value = LegacyTextBytes(text, kNameMaxBytes);
        else if (tag == kDivisionTag)
            value = LegacyTextBytes(text, kDivisionMaxBytes);
        else
            value = text.toStdString();
        FUserDefs.StoreEditedField(selected, tag, value);
    }
    if (tag == kNameTag) SyncUserDefLists();
    if (tag == kDivisionTag)
        MyLabel1->SetCaption(QString::number((LegacyTextLength(text) + 1) / 2));
}

void TfmMain::CheckBox3Click()
{
    FUserDefs.SetLsbFirst(UserDefSelection(), CheckBox3->Checked());
}

void TfmMain::CheckBox4Click()
{
    FUserDefs.SetIgnoreErrors(UserDefSelection(), CheckBox4->Checked());
}

void TfmMain::FlatSpeedButton3Click()
{
    if (FUserDefs.AddNewFormat() == TUserDefStore::AddResult::Full) {
        services_.ShowMessage(QString::fromUtf8(kUserDefFullText), ProductCaption());
        return;
    }
    SyncUserDefLists();
    SelectItem(lbUserDefDecode, lbUserDefDecode->count() - 1);
    lbUserDefDecodeClick();
}

void TfmMain::FlatSpeedButton4Click()
{
    if (!services_.AskYesNo(QString::fromUtf8(kUserDefDeleteQuestion), ProductCaption(), TQuestionIcon::Question)) return;
    const int selected = UserDefSelection();
    if (!FUserDefs.DeleteFormat(selected)) return;
    // The marks after the deleted item move up with their formats.
    {
        const QSignalBlocker block(lbUserDefDecode);
        for (int i = selected; i < FUserDefs.Count(); ++i)
            lbUserDefDecode->item(i)->setCheckState(FUserDefs.Mark(i) ? Qt::Checked : Qt::Unchecked);
    }
    SyncUserDefLists();
    SelectItem(lbUserDefDecode, FUserDefs.SelectionAfterDelete(selected));
    lbUserDefDecodeClick();
}

void TfmMain::FlatSpeedButton5Click(QToolButton* sender)
{
    const bool on = sender->property("Tag").toInt() != 0;
    FUserDefs.SetAllMarks(on);
    const QSignalBlocker block(lbUserDefDecode);
    for (int i = 0; i < lbUserDefDecode->count(); ++i)
        lbUserDefDecode->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace velmora
