// The settings dialog tells an open vault screen the new app password, so its keys follow the re-protected entries.
// Nothing is kept here: without a listener the announcement goes nowhere.
type Listener = (password: string) => void;

const listeners = new Set<Listener>();

export function onAppPasswordChange(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function announceAppPasswordChange(password: string): void {
  for (const listener of listeners) listener(password);
}
