#pragma once

#include "core/WideChar.h"
#include "platform/Dialogs.h"
#include "platform/TextMeasure.h"
#include "platform/Window.h"

#include <QTextStream>

namespace cli {

/// The user as a batch run has one: message boxes are printed on standard error and
/// answered with their first button (OK or Yes), dialogs are cancelled.
class CliDialogs : public platform::CancelledDialogs {
public:
    explicit CliDialogs(QTextStream& err)
        : m_err(err)
    {
    }
    platform::Answer message(const platform::Message& message) override;

private:
    QTextStream& m_err;
};

/// The window as a batch run sees it: only the last status text is kept.
class CliWindow : public platform::NoWindow {
public:
    void showStatus(const QString& text) override { m_lastStatus = text; }
    /// The last text the window would show in its status bar.
    QString lastStatus() const { return m_lastStatus; }

private:
    QString m_lastStatus;
};

/// Texts in a fixed-pitch font: half-width characters one unit of 8 pixels, wide ones two.
class CliTextMeasure : public platform::TextMeasure {
public:
    static constexpr int Unit = 8;
    void setFont(const platform::FontSpec&) override {}
    int textPixels(const QString& text) const override { return core::WidthUnits(text) * Unit; }
    int asciiPixels(qsizetype n) const override { return int(n) * Unit; }
    int textHeight(const QString&) const override { return 14; }
};

} // namespace cli
