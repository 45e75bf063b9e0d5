/*
 * Replaces the icon placeholders of a template-built dialog with pictures drawn at run time, each
 * as large as the shorter side of its label.
 */
#include "app/classic/about_dlg.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "app/classic/app_icons.h"
#include "resources/dialog_templates.h"

namespace zeph {

CAboutDlg::CAboutDlg(QWidget* parent) : TemplateDialog(ABOUT_TEMPLATE, parent) {
    const auto& controls = Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != ControlKind::Icon) continue;
        // Controls() is indexed in step with the template's list, so entry i describes widget i.
        auto* label = qobject_cast<QLabel*>(Controls()[i]);
        if (label == nullptr) continue;
        const int size = std::min(label->width(), label->height());
        label->setPixmap(QPixmap::fromImage(controls[i].text == "130" ? RenderRegionIcon(size)
                                                                      : RenderAppIcon(size)));
    }
}

}  // namespace zeph
