// Keys pressed after the unlock but before the window's code runs: the window is a file of its own and may still be
// loading, so a Ctrl+N and the words typed after it would reach no listener. They are kept, in order, and handed to
// the window once it listens.
export interface EarlyKey {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  isComposing: boolean;
}

export class EarlyKeys {
  private keys: EarlyKey[] = [];
  private detach: (() => void) | null = null;

  listen(): void {
    if (this.detach !== null) return;
    this.keys = [];
    const onKey = (event: KeyboardEvent) => {
      this.keys.push({ key: event.key, ctrlKey: event.ctrlKey, metaKey: event.metaKey, isComposing: event.isComposing });
    };
    window.addEventListener('keydown', onKey);
    this.detach = () => window.removeEventListener('keydown', onKey);
  }

  // The keys caught so far; none are caught after this, until the next `listen`.
  take(): EarlyKey[] {
    this.detach?.();
    this.detach = null;
    return this.keys.splice(0);
  }
}
