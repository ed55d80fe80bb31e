#pragma once

#include "figures/FieldText.h"
#include "figures/recursion/Hilbert.h"
#include "figures/recursion/Koch.h"
#include "figures/recursion/Sierpinski.h"
#include "figures/recursion/Tree.h"
#include "figures/run/Run.h"

#include <cstddef>

namespace Tessarin::engine {

/// The start sequence: takes the level, clears the surface, sets up the pen and the level
/// colours, and draws the chosen figure. Returns when the figure is finished or cancelled.
template <typename SurfaceType, typename PumpType>
void Start(Run<SurfaceType, PumpType> &run)
{
    if (run.nestingDepth >= MaxNesting)
        return;
    struct DepthGuard {
        int &depth;
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(run.nestingDepth);

    run.frame = Frame::Of(run.view, run.canvas.Width(), run.canvas.Height());
    RunState &state = run.state;
    state.MaxLevel = LevelFromText(run.settings.LevelText);
    state.Running = true;
    run.canvas.Refresh();
    run.canvas.SetPenColor(run.settings.LineColor);
    state.LevelColors.resize(std::size_t{state.MaxLevel} + 1);
    run.canvas.SetPenWidth(1);
    for (std::size_t i = 1; i <= state.MaxLevel; ++i)
        state.LevelColors[i] = run.RandomColor();

    if (!run.settings.SelectedFigure)
        return;
    switch (*run.settings.SelectedFigure) {
    case Figure::Tree: StartTree(run); break;
    case Figure::Sierpinski: StartSierpinski(run); break;
    case Figure::Hilbert: StartHilbert(run); break;
    case Figure::Koch: StartKoch(run); break;
    }
}

} // namespace Tessarin::engine
