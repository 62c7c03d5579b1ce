// The analytics screen, for the route table.
export { AnalyticsScreen } from './AnalyticsScreen';
