#pragma once

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <map>

class QBoxLayout;
class QLayout;

namespace platform {
class Help;
}

namespace ui {

/// A form of the program: a modal dialog named as the program names it, with its caption,
/// its OK, キャンセル and ヘルプ buttons (ヘルプ opens the form's help topic) and the keys the
/// forms share: Enter in a field moves on to the next control, Esc there cancels.
class FormDialog : public QDialog {
public:
    // Components, named as the program names them.
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    FormDialog(const QString& name, const QString& caption, platform::Help& help,
               QString helpTopic, QWidget* parent);

    /// How OK closes the form: at once, or through the form's own check.
    enum class OkCloses { AtOnce, ByTheForm };
    /// Lays the controls out with the buttons beside them (Qt::Vertical, a column) or below
    /// them (Qt::Horizontal, a row); the form keeps its size. Returns the buttons' line, for
    /// a form that adds buttons of its own.
    QBoxLayout* layOut(QLayout* controls, Qt::Orientation buttons,
                       OkCloses ok = OkCloses::AtOnce);
    /// Enter in `field` moves the focus to the control `next` names (selecting the text of
    /// a field it reaches); Esc in the field cancels the form when `escapeCancels`.
    void enterMovesOn(QWidget* field, std::function<QWidget*()> next, bool escapeCancels);
    void enterMovesOn(QWidget* field, QWidget* next, bool escapeCancels);
    void showHelp();
    /// The topic its ヘルプ opens, for a form whose topic changes with its use.
    void setHelpTopic(const QString& topic) { m_helpTopic = topic; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FieldKeys {
        std::function<QWidget*()> next;
        bool escapeCancels = false;
    };

    platform::Help& m_help;
    QString m_helpTopic;
    std::map<QObject*, FieldKeys> m_fields;
};

/// A form over a state struct: load() fills the controls, store() reads them back.
template <typename State> class StateDialog : public FormDialog {
public:
    /// Shows the form modally over the state; true when OK closed it. The controls are the
    /// state's storage: a cancelled use keeps what was edited, unless the form takes its
    /// values only with OK.
    bool ask(State& state)
    {
        load(state);
        const bool ok = exec() == QDialog::Accepted;
        if (ok || !m_onlyWithOk)
            store(state);
        return ok;
    }

protected:
    using FormDialog::FormDialog;
    virtual void load(const State& state) = 0;
    virtual void store(State& state) = 0;
    /// The state takes the controls' values only when OK closed the form.
    void takeOnlyWithOk() { m_onlyWithOk = true; }

private:
    bool m_onlyWithOk = false;
};

} // namespace ui
