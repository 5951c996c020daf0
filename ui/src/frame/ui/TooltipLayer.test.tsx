import { act, fireEvent, render } from '@testing-library/react';
import { tooltipAnchor } from './tooltipPlacement';
import { TooltipLayer } from './TooltipLayer';

const box = (left: number, top: number, width = 20, height = 20) => ({
  left,
  top,
  right: left + width,
  bottom: top + height,
});
const plain = { inRail: false, inTitleBar: false, windowWidth: 1000 };

describe('tooltip placement', () => {
  it.each([
    ['in the rail: 10 px to the right', box(10, 300), { ...plain, inRail: true }, { x: 40, y: 310, placement: 'right' }],
    ['in the body: centred above', box(400, 300), plain, { x: 410, y: 292, placement: 'above' }],
    ['near the right edge: right-aligned above', box(880, 300), plain, { x: 900, y: 292, placement: 'above-right' }],
    ['at the window top: below', box(400, 43), plain, { x: 410, y: 71, placement: 'below' }],
    ['top edge at 44 px counts as the body', box(400, 44), plain, { x: 410, y: 36, placement: 'above' }],
    ['in the title bar near the right: below-right', box(900, 60), { ...plain, inTitleBar: true }, { x: 920, y: 88, placement: 'below-right' }],
    // a centre of 870 = 1000 − 130 is not beyond the margin
    ['centre exactly 130 px from the edge: centred', box(860, 300), plain, { x: 870, y: 292, placement: 'above' }],
  ])('%s', (_name, rect, where, expected) => {
    expect(tooltipAnchor(rect, where)).toEqual(expected);
  });
});

describe('tooltip layer', () => {
  function mountWith(tooltip: string) {
    render(
      <>
        <TooltipLayer />
        <div className="rail">
          <button type="button" data-tooltip={tooltip}>
            <span>inner</span>
          </button>
        </div>
      </>,
    );
    const button = document.querySelector('button')!;
    button.getBoundingClientRect = () => ({ ...box(8, 100, 38, 38), x: 8, y: 100, width: 38, height: 38, toJSON: () => ({}) });
    return button;
  }

  it('shows the text of the nearest carrier, placed beside the rail', () => {
    const button = mountWith('Notlar');
    fireEvent.mouseOver(button.querySelector('span')!);
    const tip = document.querySelector('.gtt') as HTMLElement;
    expect(tip).toHaveTextContent('Notlar');
    expect(tip).toHaveClass('right');
    expect(tip.style.left).toBe('56px');
    expect(tip.style.top).toBe('119px');
  });

  it.each([
    ['a mouse press', () => fireEvent.mouseDown(document.body)],
    ['scrolling', () => fireEvent.scroll(document)],
    ['leaving the element', () => fireEvent.mouseOut(document.querySelector('button')!)],
  ])('hides on %s', (_name, action) => {
    const button = mountWith('Notlar');
    fireEvent.mouseOver(button);
    expect(document.querySelector('.gtt')).not.toBeNull();
    act(action);
    expect(document.querySelector('.gtt')).toBeNull();
  });

  it('shows a marked text whole only while its cell cuts it short', () => {
    render(
      <>
        <TooltipLayer />
        <span data-cut-tip="">Hostinger International Ltd.</span>
      </>,
    );
    const cell = document.querySelector('span') as HTMLElement;
    const widths = (scroll: number, client: number) => {
      Object.defineProperty(cell, 'scrollWidth', { configurable: true, value: scroll });
      Object.defineProperty(cell, 'clientWidth', { configurable: true, value: client });
    };
    widths(120, 120);
    fireEvent.mouseOver(cell);
    expect(document.querySelector('.gtt')).toBeNull();
    widths(180, 120);
    fireEvent.mouseOver(cell);
    expect(document.querySelector('.gtt')).toHaveTextContent('Hostinger International Ltd.');
    expect(document.querySelector('.gtt')).toHaveClass('whole');
  });

  it('shows nothing for an empty attribute', () => {
    const button = mountWith('');
    fireEvent.mouseOver(button);
    expect(document.querySelector('.gtt')).toBeNull();
  });
});
