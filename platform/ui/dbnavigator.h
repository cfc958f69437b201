#pragma once

#include "platform/db/datasource.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QToolButton;

namespace brumeo {

enum class NavigateBtn { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

// A row of buttons that move and edit its data source's dataset. Only the
// chosen buttons are shown; each is enabled as the dataset's position and
// state allow. BeforeAction runs before every button's action and may
// throw SilentAbort to stop it.
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DbNavigator(QWidget *parent = nullptr);
    ~DbNavigator() override;

    void SetDataSource(DataSource *source);
    DataSource *GetDataSource() const;

    void SetVisibleButtons(const std::set<NavigateBtn> &buttons);
    const std::set<NavigateBtn> &VisibleButtons() const { return visible_; }
    // The buttons' hints in button order; an empty or missing one keeps the
    // button's own hint, which follows the program's language.
    void SetHints(const QStringList &hints);
    // Names the table a navigator that follows the focus acts on now
    // ("Pris"): every hint says it after its own words, "Ny rad (Pris)".
    // Empty names none.
    void SetActsOn(const QString &What);
    // The question before a row is deleted ("Radera raden?"); true on OK.
    static bool ConfirmDeletion();
    QToolButton *Button(NavigateBtn button) const;

    // Runs a button's action as a click does (also for hidden buttons).
    // Returns false when it was refused or failed (after any message).
    bool BtnClick(NavigateBtn button);

    bool ConfirmDelete = true;
    std::function<void(DbNavigator &, NavigateBtn)> BeforeAction;
    std::function<void(DbNavigator &, NavigateBtn)> OnClick;

    void UpdateButtons();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowHints();
    class Link;
    std::unique_ptr<Link> link_;
    std::array<QToolButton *, 10> buttons_{};
    std::set<NavigateBtn> visible_;
    std::vector<QString> hints_;
    QString actsOn_;
};

} // namespace brumeo
