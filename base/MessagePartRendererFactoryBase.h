#pragma once

class MessagePartRendererBase;

class MessagePartRendererFactoryBase
{
public:
    virtual ~MessagePartRendererFactoryBase() = default;

    // May answer null; parts then draw nothing.
    virtual MessagePartRendererBase* GetPartRenderer() = 0;
};
