#pragma once
// The CoCo's 32 x 16 text screen drawn as the machine shows it: a green
// background with dark glyphs (orange ones with the VDG's other colour set), inverse video
// reversed, semigraphics blocks in their eight colours. The glyphs are our own drawing: a bold
// fixed-pitch font in each cell, no character ROM. Keys typed while it has the focus go to the
// machine's keyboard: the arrows as its arrow keys, Escape as BREAK, Home as CLEAR.

#include <QWidget>

#include <functional>

class TextScreenView : public QWidget {
    Q_OBJECT
public:
    explicit TextScreenView(QWidget* parent = nullptr);

    // The 512 screen bytes, read at every paint.
    void setSource(std::function<const std::uint8_t*()> screenBytes)
    {
        m_source = std::move(screenBytes);
    }
    // The VDG's colour set (CSS): orange in place of green for the text.
    void setColourSet(bool orange)
    {
        if (orange != m_orange) {
            m_orange = orange;
            update();
        }
    }
    bool colourSet() const { return m_orange; }
    QSize sizeHint() const override;

signals:
    void keyTyped(char key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<const std::uint8_t*()> m_source;
    bool m_orange = false;
};
