import { commandsOf, installFakeShell, removeFakeShell } from './fakeShell';
import { installWindowDrag } from './windowDrag';

afterEach(removeFakeShell);

describe('window drag regions', () => {
  it('starts a window drag only from the empty part of a marked element', () => {
    const invoke = installFakeShell({ 'plugin:window|start_dragging': null });
    document.body.innerHTML = '<header data-drag-region=""><button type="button">b</button></header>';
    const remove = installWindowDrag();
    const bar = document.querySelector('header')!;
    bar.querySelector('button')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
    bar.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 2 }));
    expect(invoke).not.toHaveBeenCalled();
    bar.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
    expect(commandsOf(invoke)).toEqual(['plugin:window|start_dragging']);
    remove();
    bar.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
    expect(invoke).toHaveBeenCalledTimes(1);
  });
});
