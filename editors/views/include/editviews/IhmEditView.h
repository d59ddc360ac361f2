#pragma once
// The sheet on which an FBD program is edited: the base view with the FBD
// view's kind, zoom steps, page and colours. The FBD editing itself (the
// module's terminals, link drawing, label mode) builds on it.
#include "views/BaseView.h"

class CIhmEditView : public CIhmBaseView {
    Q_OBJECT
public:
    explicit CIhmEditView(QWidget* parent = nullptr);

    // The grid gets its step object the first time the view is shown.
    void OnInitialUpdate() override;
};
