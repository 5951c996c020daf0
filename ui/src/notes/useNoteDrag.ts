// Mouse-driven drag and drop of notes and folders. The platform's own drag and drop is not used: a press adds
// move and release listeners to the window, the release removes them, and each move hit-tests the page.
import { useCallback, useEffect, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { applyDrop, dropTargetAt, passedThreshold, type DragItem, type DropOperations } from './dragTargets';

export interface DragView {
  source: DragItem | null;
  target: DragItem | null;
  pointer: { x: number; y: number } | null;
}

const idle: DragView = { source: null, target: null, pointer: null };

export function useNoteDrag(ops: DropOperations) {
  const [view, setView] = useState<DragView>(idle);
  const opsRef = useRef(ops);
  opsRef.current = ops;
  // Set when a folder drag ends, so the click that ends the same press does not change the view.
  const justDragged = useRef(false);
  // The same for a note drag that ends over its own row; the click follows the release in the same input
  // event, so the flag lasts only until the next task.
  const noteJustDragged = useRef(false);
  const detach = useRef<(() => void) | null>(null);

  useEffect(() => () => detach.current?.(), []);

  const track = useCallback((source: DragItem, started: boolean, press: { x: number; y: number }) => {
    let running = started;
    let target: DragItem | null = null;
    const move = (event: MouseEvent) => {
      const point = { x: event.clientX, y: event.clientY };
      if (!running) {
        if (!passedThreshold(press, point)) return;
        running = true;
        document.body.style.userSelect = 'none';
      }
      target = dropTargetAt(document.elementFromPoint(point.x, point.y), source);
      setView({ source, target, pointer: point });
    };
    const end = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', release);
      document.body.style.userSelect = '';
      detach.current = null;
      setView(idle);
    };
    const release = () => {
      if (running) {
        if (source.kind === 'folder') justDragged.current = true;
        else {
          noteJustDragged.current = true;
          window.setTimeout(() => (noteJustDragged.current = false), 0);
        }
        applyDrop(source, target, opsRef.current);
      }
      end();
    };
    detach.current?.();
    detach.current = end;
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', release);
    if (started) setView({ source, target: null, pointer: press });
  }, []);

  // A press on a note's grip starts at once, whatever the button.
  const pressNoteGrip = useCallback(
    (event: ReactMouseEvent, id: string) => {
      event.preventDefault();
      event.stopPropagation();
      track({ kind: 'note', id }, true, { x: event.clientX, y: event.clientY });
    },
    [track],
  );

  const pressFolder = useCallback(
    (event: ReactMouseEvent, id: string) => {
      if (event.button !== 0) return;
      justDragged.current = false;
      track({ kind: 'folder', id }, false, { x: event.clientX, y: event.clientY });
    },
    [track],
  );

  const wasJustDragged = useCallback(() => justDragged.current, []);
  const noteWasJustDragged = useCallback(() => noteJustDragged.current, []);

  return { view, pressNoteGrip, pressFolder, wasJustDragged, noteWasJustDragged };
}
