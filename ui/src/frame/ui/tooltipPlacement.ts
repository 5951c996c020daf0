// Where the one window tooltip goes for an element: beside the rail, below anything at the top of the window,
// above everything else, right-aligned near the window's right edge.
export type TooltipPlacement = 'above' | 'above-right' | 'below' | 'below-right' | 'right';

export interface TooltipAnchor {
  x: number;
  y: number;
  placement: TooltipPlacement;
}

export interface AnchorBox {
  top: number;
  right: number;
  bottom: number;
  left: number;
}

export interface AnchorContext {
  inRail: boolean;
  inTitleBar: boolean;
  windowWidth: number;
}

const rightEdgeMargin = 130;
const titleBarHeight = 44;

export function tooltipAnchor(box: AnchorBox, where: AnchorContext): TooltipAnchor {
  const cx = (box.left + box.right) / 2;
  if (where.inRail) return { x: box.right + 10, y: (box.top + box.bottom) / 2, placement: 'right' };
  const nearRight = cx > where.windowWidth - rightEdgeMargin;
  const x = nearRight ? box.right : cx;
  if (where.inTitleBar || box.top < titleBarHeight) {
    return { x, y: box.bottom + 8, placement: nearRight ? 'below-right' : 'below' };
  }
  return { x, y: box.top - 8, placement: nearRight ? 'above-right' : 'above' };
}
