#pragma once
// The simulated machine's screen in the debugger: the text screen while the VDG is in its
// text and semigraphics mode, the graphics picture while a graphics mode is selected, each
// read from where the SAM's display offset points.

#include <QStackedWidget>

#include <functional>
#include <memory>

namespace sim {
class Machine;
struct ScreenPixels;
} // namespace sim
class GraphicsScreenView;
class TextScreenView;

class MachineScreenView : public QStackedWidget {
    Q_OBJECT
public:
    // `text` is the debugger's text screen, taken in as the first page; `machine` gives the
    // simulated machine whose mode selects the page, or none (the text page only).
    MachineScreenView(TextScreenView* text, std::function<const sim::Machine*()> machine,
        QWidget* parent = nullptr);
    ~MachineScreenView() override;

    // Shows the page of the machine's present mode, drawn from its memory now.
    void refresh();
    GraphicsScreenView* graphicsView() const { return m_graphics; }

private:
    TextScreenView* m_text;
    GraphicsScreenView* m_graphics;
    std::function<const sim::Machine*()> m_machine;
    std::unique_ptr<sim::ScreenPixels> m_picture;
};
