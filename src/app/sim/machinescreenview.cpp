/*
 * Switches between a text page and a graphics page according to the machine's video mode, read
 * afresh through a callback on each refresh. The graphics page is rendered into a reused buffer
 * first, and the text page is given its colour set and repainted.
 */
#include <app/sim/machinescreenview.h>

#include <app/sim/graphicsscreenview.h>
#include <app/sim/textscreenview.h>
#include <core/sim/machine.h>

MachineScreenView::MachineScreenView(
    TextScreenView* text, std::function<const sim::Machine*()> machine, QWidget* parent)
    : QStackedWidget(parent), m_text(text), m_graphics(new GraphicsScreenView),
      m_machine(std::move(machine)), m_picture(std::make_unique<sim::ScreenPixels>())
{
    addWidget(m_text);
    addWidget(m_graphics);
    m_graphics->setKeyTarget(m_text);
}

MachineScreenView::~MachineScreenView() = default;

void MachineScreenView::refresh()
{
    const sim::Machine* machine = m_machine();
    // Without a machine the default mode applies; its graphics flag must be false, since the
    // graphics branch dereferences machine.
    const sim::VideoMode mode = machine ? machine->videoMode() : sim::VideoMode{};
    QWidget* page = mode.graphics ? static_cast<QWidget*>(m_graphics) : m_text;
    if (mode.graphics) {
        sim::renderGraphics(machine->memory(), mode, *m_picture);
        m_graphics->setPicture(*m_picture);
    } else {
        m_text->setColourSet(mode.colourSet);
        m_text->update();
    }
    if (currentWidget() != page) {
        // The keyboard stays with the screen when the page changes under it.
        const bool focused = currentWidget() && currentWidget()->hasFocus();
        // Focus had to be read before this call, which hides the old page.
        setCurrentWidget(page);
        if (focused)
            page->setFocus();
    }
}
