import { render, screen } from '@testing-library/react';
import { App } from './App';

describe('App', () => {
  it('mounts the root', () => {
    render(<App />);
    expect(screen.getByText('Velora CRM')).toBeInTheDocument();
  });
});
