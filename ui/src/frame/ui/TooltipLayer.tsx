import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { tooltipAnchor, type TooltipAnchor } from './tooltipPlacement';

interface Shown extends TooltipAnchor {
  text: string;
  // A text cut short in its cell, shown whole over several lines.
  cut: boolean;
}

function tooltipOwner(target: EventTarget | null): HTMLElement | null {
  return target instanceof Element ? target.closest<HTMLElement>('[data-tooltip], [data-cut-tip]') : null;
}

// An element marked `data-cut-tip` shows its own text, but only while its box cuts that text short.
function tooltipOf(owner: HTMLElement): { text: string; cut: boolean } {
  if (owner.dataset.tooltip !== undefined) return { text: owner.dataset.tooltip, cut: false };
  const cut = owner.scrollWidth > owner.clientWidth || owner.scrollHeight > owner.clientHeight;
  return { text: cut ? (owner.textContent ?? '') : '', cut: true };
}

// Mounted once in the window: shows the data-tooltip text of the element under the mouse, drawn in the body above
// everything. The position is taken once when shown; there is no delay and no animation.
export function TooltipLayer() {
  const [shown, setShown] = useState<Shown | null>(null);

  useEffect(() => {
    const hide = () => setShown(null);
    const over = (event: MouseEvent) => {
      const owner = tooltipOwner(event.target);
      const { text, cut } = owner ? tooltipOf(owner) : { text: '', cut: false };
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
      setShown({ text, cut, ...anchor });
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
    <div className={`gtt ${shown.placement}${shown.cut ? ' whole' : ''}`} role="tooltip" style={{ left: shown.x, top: shown.y }}>
      {shown.text}
    </div>,
    document.body,
  );
}
