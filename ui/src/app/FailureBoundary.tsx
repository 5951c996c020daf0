import { Component, type ReactNode } from 'react';

// Stands `fallback` in for a part of the window that failed to load its file or to draw, so the rest stays usable.
// Keyed by its owner when the part changes (another screen gets a fresh chance).
export class FailureBoundary extends Component<{ fallback: ReactNode; children: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  render() {
    return this.state.failed ? this.props.fallback : this.props.children;
  }
}
