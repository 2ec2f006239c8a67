/*
 * Hands out one shared renderer, fetching the platform's default on first use; after setting null,
 * the next request fetches the default again.
 */
#include "GraphicsRendererManager.h"

#include <wx/graphics.h>

wxGraphicsRenderer* GraphicsRendererManager::graphicsRenderer = nullptr;

wxGraphicsRenderer* GraphicsRendererManager::GetGraphicsRenderer()
{
    if (graphicsRenderer == nullptr)
        graphicsRenderer = wxGraphicsRenderer::GetDefaultRenderer();
    return graphicsRenderer;
}

void GraphicsRendererManager::SetGraphicsRender(wxGraphicsRenderer* renderer)
{
    graphicsRenderer = renderer;
}
