#pragma once

class wxGraphicsRenderer;

// The graphics renderer of the library's anti-aliased drawing: the platform's default unless
// one was set. The manager never deletes a renderer.
class GraphicsRendererManager
{
public:
    static wxGraphicsRenderer* GetGraphicsRenderer();
    static void SetGraphicsRender(wxGraphicsRenderer* renderer);

private:
    static wxGraphicsRenderer* graphicsRenderer;
};
