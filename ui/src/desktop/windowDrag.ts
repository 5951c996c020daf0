import { invoke, isDesktopShell } from './shell';

// Elements marked with data-drag-region move the window when their empty part is pressed and dragged (the
// window's own title bar lies over the page). Pressing a child, such as a button inside the bar, never drags.
// Returns the function that removes the listener.
export function installWindowDrag(): () => void {
  if (!isDesktopShell()) return () => {};
  const onDown = (event: MouseEvent) => {
    if (event.button !== 0 || !isDragRegion(event.target)) return;
    void invoke('plugin:window|start_dragging').catch(() => {});
  };
  document.addEventListener('mousedown', onDown);
  return () => document.removeEventListener('mousedown', onDown);
}

function isDragRegion(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && target.hasAttribute('data-drag-region');
}
