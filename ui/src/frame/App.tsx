export function App() {
  return <div className="app-root">Velora CRM</div>;
}
