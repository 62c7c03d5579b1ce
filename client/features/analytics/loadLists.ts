// The analytics screen's three reads, asked for together; the first load begins as "/analytics" is
// entered, beside the screen's code.
import { earlyRequest } from '../../core/earlyRequest';
import { analyticsService } from './analyticsService';

export const loadLists = () =>
  Promise.all([analyticsService.getSummary(), analyticsService.countNotes(), analyticsService.countCollections()]);

export const listsRequest = earlyRequest(loadLists);
