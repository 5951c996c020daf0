// Where an open drop-down list goes: below its trigger when it fits there, else above it when it fits there, else
// on the roomier side with its own scrolling; always inside the window and left-aligned to the trigger where it can.
export interface TriggerBox {
  top: number;
  bottom: number;
  left: number;
}

export interface Size {
  width: number;
  height: number;
}

export interface ListPlace {
  top: number;
  left: number;
  // Set only when the whole list fits on neither side.
  maxHeight?: number;
}

const gap = 5;
const margin = 8;

export function dropdownPlace(trigger: TriggerBox, list: Size, view: Size): ListPlace {
  const left = Math.max(margin, Math.min(trigger.left, view.width - list.width - margin));
  const below = view.height - trigger.bottom - gap - margin;
  const above = trigger.top - gap - margin;
  if (list.height <= below) return { top: trigger.bottom + gap, left };
  if (list.height <= above) return { top: trigger.top - gap - list.height, left };
  if (below >= above) return { top: trigger.bottom + gap, left, maxHeight: Math.max(0, below) };
  return { top: margin, left, maxHeight: Math.max(0, above) };
}
