import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { tooltipAnchor, type TooltipAnchor } from './tooltipPlacement';

interface Shown extends TooltipAnchor {
  text: string;
}

function tooltipOwner(target: EventTarget | null): HTMLElement | null {
  return target instanceof Element ? target.closest<HTMLElement>('[data-tooltip]') : null;
}

// Mounted once in the window: shows the data-tooltip text of the element under the mouse, drawn in the body above
// everything. The position is taken once when shown; there is no delay and no animation.
export function TooltipLayer() {
  const [shown, setShown] = useState<Shown | null>(null);

  useEffect(() => {
    const hide = () => setShown(null);
    const over = (event: MouseEvent) => {
      const owner = tooltipOwner(event.target);
      const text = owner?.dataset.tooltip ?? '';
      if (!owner || !text) {
        hide();
        return;
      }
      const box = owner.getBoundingClientRect();
      const anchor = tooltipAnchor(box, {
        inRail: owner.closest('.rail') !== null,
        inTitleBar: owner.closest('.titlebar') !== null,
        windowWidth: window.innerWidth,
      });
      setShown({ text, ...anchor });
    };
    const out = (event: MouseEvent) => {
      if (tooltipOwner(event.target)) hide();
    };
    document.addEventListener('mouseover', over);
    document.addEventListener('mouseout', out);
    document.addEventListener('mousedown', hide, true);
    document.addEventListener('scroll', hide, true);
    return () => {
      document.removeEventListener('mouseover', over);
      document.removeEventListener('mouseout', out);
      document.removeEventListener('mousedown', hide, true);
      document.removeEventListener('scroll', hide, true);
    };
  }, []);

  if (!shown) return null;
  return createPortal(
    <div className={`gtt ${shown.placement}`} role="tooltip" style={{ left: shown.x, top: shown.y }}>
      {shown.text}
    </div>,
    document.body,
  );
}
