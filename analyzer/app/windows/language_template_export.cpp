// Button1 of the board-mode group: hidden and never shown, kept for the
// maintainers of the language file. Its handler writes the template of the
// captions the language switch sets (see language_template.h) into the
// program folder; there are no drives here for it to write to.
#include <QAction>
#include <algorithm>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "analyzer/app/core/language_template.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_group_box.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/window_services.h"

namespace velmora {

namespace {

// The window's own objects; its menus are windows in Qt but still its own,
// the dialogs it owns are not.
bool OfWindow(const QObject* object, const QWidget& window)
{
    for (const QObject* p = object->parent(); p; p = p->parent()) {
        if (p == &window) return true;
        const auto* widget = qobject_cast<const QWidget*>(p);
        if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget)) return false;
    }
    return false;
}

template <class T>
bool IsExactly(const QObject* object)
{
    return object->metaObject() == &T::staticMetaObject;
}

std::string Utf8(const QString& text) { return text.toStdString(); }

// Labels, group boxes, check boxes (radio boxes are not), flat buttons, pages
// and menu items, each with its caption as it stands.
std::vector<TCaptionEntry> TemplateCaptions(const TfmMain& main)
{
    std::vector<TCaptionEntry> entries;
    const QToolButton* const flat[] = {main.FlatSpeedButton1, main.FlatSpeedButton2, main.FlatSpeedButton3,
                                       main.FlatSpeedButton4, main.FlatSpeedButton5, main.FlatSpeedButton6,
                                       main.FlatSpeedButton7, main.FlatSpeedButton8, main.FlatSpeedButton9,
                                       main.FlatSpeedButton10};
    for (const QObject* object : main.findChildren<QObject*>()) {
        if (!OfWindow(object, main)) continue;
        const std::string name = Utf8(object->objectName());
        if (IsExactly<TMyLabel>(object) || IsExactly<TMyGroupBox>(object) || IsExactly<TMyCheckBox>(object)) {
            entries.push_back({name, Utf8(static_cast<const TOwnWidget*>(object)->Caption())});
        } else if (std::find(std::begin(flat), std::end(flat), object) != std::end(flat)) {
            entries.push_back({name, Utf8(static_cast<const QToolButton*>(object)->text())});
        } else if (const auto* item = qobject_cast<const QAction*>(object);
                   item && qobject_cast<const QMenu*>(item->parent())) {
            entries.push_back({name, item->isSeparator() ? std::string("-") : Utf8(item->text())});
        }
    }
    for (const QTabWidget* pages : {main.PageControl1, main.PageControl2})
        for (int i = 0; i < pages->count(); ++i)
            entries.push_back({Utf8(pages->widget(i)->objectName()), Utf8(pages->tabText(i))});
    return entries;
}

}  // namespace

void TfmMain::Button1Click()
{
    const auto lists = LanguageTemplateLines(TemplateCaptions(*this));
    for (size_t i = 0; i < kTemplateFileCount; ++i) {
        std::string error;
        if (!WriteFileAtomically(InAppFolder(kTemplateFileNames[i]), TemplateFileBytes(lists[i]), &error)) {
            services_.ShowError(QString::fromStdString(error));
            return;
        }
    }
}

void TfmMain::BuildTemplateExport()
{
    Button1 = new QPushButton(QStringLiteral("Button1"), gbBoardMode);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 72, 75, 25);
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

}  // namespace velmora
