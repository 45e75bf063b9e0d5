#pragma once

#include "edit/dialogs/template_dialog.h"

namespace zeph {

// Dialog 100, the About box, with icons 128 and 130.
class CAboutDlg final : public TemplateDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* parent);
};

}  // namespace zeph
