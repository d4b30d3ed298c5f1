// A visitor of the frames of a model's tree (see CD3DFrame::Accept).
#pragma once

class CD3DFrame;

class IVisitor {
public:
    virtual void Visit(CD3DFrame* frame) = 0;

protected:
    ~IVisitor() = default;
};
