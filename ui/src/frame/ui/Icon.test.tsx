import { render } from '@testing-library/react';
import { Icon } from './Icon';
import { iconPaths } from './iconPaths';

describe('icon', () => {
  it('has a drawing for every screen id and the names the screens use', () => {
    const names = ['notes', 'crm', 'finance', 'work', 'bookmarks', 'vault', 'touchid', 'focus', 'trash', 'x', 'check'];
    expect(names.filter((name) => !iconPaths[name])).toEqual([]);
    expect(Object.keys(iconPaths)).toHaveLength(60);
  });

  it('draws an empty image of the same size for an unknown name', () => {
    const { container } = render(<Icon name="nope" size={22} className="k" />);
    const svg = container.querySelector('svg')!;
    expect(svg.getAttribute('width')).toBe('22');
    expect(svg).toHaveClass('k');
    expect(svg.getAttribute('aria-hidden')).toBe('true');
    expect(svg.childElementCount).toBe(0);
  });
});
