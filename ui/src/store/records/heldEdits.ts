// Edits an editor holds back from the store for a moment (a large body goes over once typing pauses). Whatever is
// about to change the records from outside the editor hands them over first, so it works on what the user sees and
// its change is not laid over keys that would then be lost.
const holders = new Set<() => void>();

// Registers a hand-over of held edits; returns its removal.
export function holdEdits(handOver: () => void): () => void {
  holders.add(handOver);
  return () => {
    holders.delete(handOver);
  };
}

// Hands every held edit to the store now.
export function handOverHeldEdits(): void {
  for (const handOver of holders) handOver();
}
